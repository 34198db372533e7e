// The test controls of the layer, linked only into the tests and tools (the programs a player runs
// are built without them): the input script keyed by frame, the hook after every frame, fixed
// random draws, draws that write no pixels, and the records of sounds played, notices, answers,
// sleeps and draws.
#include "platform/core.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pl {

namespace core {

    namespace {
        // Input scripted by frame for the headless back end.
        struct ScriptEvent {
            // Fields are read by type: a holds the key or button (and the mouse x), b holds the
            // mouse y or the button state as 1 or 0, and fx and fy hold the joystick axes; fields
            // a type does not use stay 0.
            enum Type { KeyPress, KeyDown, KeyUp, MouseMove, MouseButton, JoyAxes, JoyPress } type;
            int a = 0, b = 0;
            float fx = 0, fy = 0;
        };

        // Every test control lives in this one value, so resetTestControls can replace all of them
        // at once by assigning a fresh TestState.
        struct TestState {
            // A multimap places equal keys after the ones already there, so events scheduled for
            // the same frame run in the order they were scheduled.
            std::multimap<int, ScriptEvent> script; // by frame, in the order given
            void (*hook)(int, void*) = nullptr;
            void* hookUser = nullptr;
            bool rndFixed = false;
            float rndValue = 0;
            std::vector<test::PlayedSound> played;
            // Running total in milliseconds of every recorded sleep; it only grows until a reset.
            int64_t slept = 0;
            bool recording = false;
            std::vector<test::DrawCall> draws;
            std::vector<std::string> notices;
            bool confirmAnswer = false;
            bool skipPixels = false;
        };
        TestState theTest;
    } // namespace

    // Clears the script, the hook, the fixed draw and every record, but leaves the random
    // generator where it is; RestartRnd resets that separately.
    void resetTestControls() { theTest = TestState {}; }

    // Takes the scale, origin, alpha, colour and blend from the draw state as it stands at the
    // call, so it must run before the draw it describes; nothing is kept unless RecordDraws(true)
    // is on.
    void recordDraw(test::DrawCall::Kind kind, int handle, int frame, float x, float y, const std::string& text)
    {
        if (!theTest.recording)
            return;
        const DrawState& s = drawState();
        theTest.draws.push_back(test::DrawCall { kind, handle, frame, x, y, s.scaleX, s.scaleY, s.originX, s.originY,
            s.alpha, s.r, s.g, s.b, s.blend, text });
    }

    // Takes every event whose frame is at or before the current frame, so an event scheduled for a
    // frame already past runs at the next call, and each event runs only once because it is
    // erased.
    void applyScript()
    {
        auto& script = theTest.script;
        InputState& in = input();
        while (!script.empty() && script.begin()->first <= display().frame) {
            // Copied out before the erase, which would otherwise destroy the element e refers to.
            ScriptEvent e = script.begin()->second;
            script.erase(script.begin());
            switch (e.type) {
            // Down and up are sent in the same call.
            case ScriptEvent::KeyPress:
                keyEvent(e.a, true);
                keyEvent(e.a, false);
                break;
            case ScriptEvent::KeyDown:
                keyEvent(e.a, true);
                break;
            case ScriptEvent::KeyUp:
                keyEvent(e.a, false);
                break;
            // Mouse moves and joystick axes write the input state directly instead of going
            // through an event call.
            case ScriptEvent::MouseMove:
                in.mouseX = e.a;
                in.mouseY = e.b;
                break;
            case ScriptEvent::MouseButton:
                mouseButtonEvent(e.a, e.b != 0);
                break;
            case ScriptEvent::JoyAxes:
                in.joyX = e.fx;
                in.joyY = e.fy;
                break;
            case ScriptEvent::JoyPress:
                joyButtonEvent(e.a, true);
                joyButtonEvent(e.a, false);
                break;
            }
        }
    }

    // Only pending KeyPress and KeyDown events count; events already applied have been erased, and
    // key releases, mouse and joystick events never count.
    bool scriptHasPress()
    {
        for (const auto& [frame, e] : theTest.script)
            if (e.type == ScriptEvent::KeyPress || e.type == ScriptEvent::KeyDown)
                return true;
        return false;
    }

    void frameHook(int frame)
    {
        if (theTest.hook)
            theTest.hook(frame, theTest.hookUser);
    }

    // Returns false when no value is fixed, leaving value untouched so the caller draws normally.
    bool fixedRnd(float low, float high, float& value)
    {
        if (!theTest.rndFixed)
            return false;
        // The bounds are ordered first, so a reversed range works: fixed 5 with low 3 and high 1
        // clamps into [1, 3] and gives 3.
        value = std::clamp(theTest.rndValue, std::min(low, high), std::max(low, high));
        return true;
    }

    bool pixelsSkipped() { return theTest.skipPixels; }
    void recordPlayed(Sound snd, Channel channel) { theTest.played.push_back(test::PlayedSound { snd, channel }); }
    void recordNotice(const std::string& text) { theTest.notices.push_back(text); }
    void recordSleep(int milliseconds) { theTest.slept += milliseconds; }
    bool confirmAnswer() { return theTest.confirmAnswer; }

    // Forces pixel writing on for the object's lifetime and restores the earlier setting on
    // destruction, so nested scopes unwind correctly.
    PixelsWritten::PixelsWritten()
        : skipping_(theTest.skipPixels)
    {
        theTest.skipPixels = false;
    }
    PixelsWritten::~PixelsWritten() { theTest.skipPixels = skipping_; }

} // namespace core

using namespace core;

namespace test {

    int Frame() { return display().frame; }

    namespace {
        void schedule(int frame, ScriptEvent e) { theTest.script.emplace(frame, e); }
    } // namespace

    // Aggregate initialisation sets only the fields given; the rest keep their defaults of 0.
    void KeyPress(int frame, int key) { schedule(frame, { ScriptEvent::KeyPress, key }); }
    void KeyDownAt(int frame, int key) { schedule(frame, { ScriptEvent::KeyDown, key }); }
    void KeyUpAt(int frame, int key) { schedule(frame, { ScriptEvent::KeyUp, key }); }
    void MouseMoveAt(int frame, int x, int y) { schedule(frame, { ScriptEvent::MouseMove, x, y }); }
    void MouseButtonAt(int frame, int button, bool down)
    {
        schedule(frame, { ScriptEvent::MouseButton, button, down ? 1 : 0 });
    }
    void JoyAxesAt(int frame, float x, float y) { schedule(frame, { ScriptEvent::JoyAxes, 0, 0, x, y }); }
    void JoyPressAt(int frame, int button) { schedule(frame, { ScriptEvent::JoyPress, button }); }
    // Drops pending events only; the hook, records and fixed draw stay.
    void ClearScript() { theTest.script.clear(); }

    void OnFlip(void (*hook)(int frame, void* user), void* user)
    {
        theTest.hook = hook;
        theTest.hookUser = user;
    }

    std::vector<uint32_t> BackBuffer() { return display().back; }
    std::vector<uint32_t> Presented() { return display().presented; }
    // Coordinates outside the back buffer give 0. Inside, the index is row-major in size_t: (3, 2)
    // on a 640-wide buffer reads element 2 * 640 + 3 = 1283.
    uint32_t BackPixel(int x, int y)
    {
        const Display& d = display();
        if (x < 0 || y < 0 || x >= d.w || y >= d.h)
            return 0;
        return d.back[static_cast<size_t>(y) * static_cast<size_t>(d.w) + static_cast<size_t>(x)];
    }

    void FixRnd(float value)
    {
        // NaN releases the fixed value and any other value fixes it; the value is stored either
        // way but ignored while not fixed.
        theTest.rndFixed = !std::isnan(value);
        theTest.rndValue = value;
    }
    void RestartRnd() { resetRandom(); }

    std::vector<PlayedSound> PlayedSounds() { return theTest.played; }
    int64_t SleptMs() { return theTest.slept; }

    void SkipPixels(bool on) { theTest.skipPixels = on; }

    // Switching on clears the list; switching off keeps it for Draws().
    void RecordDraws(bool on)
    {
        theTest.recording = on;
        if (on)
            theTest.draws.clear();
    }

    std::vector<DrawCall> Draws() { return theTest.draws; }
    std::vector<std::string> Notices() { return theTest.notices; }
    void ConfirmAnswer(bool yes) { theTest.confirmAnswer = yes; }

} // namespace test

} // namespace pl
