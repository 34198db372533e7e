// The layer's shared state and the calls that only pass through it: choosing the back end,
// opening the display, presenting, the drawing state, sleeping, message boxes, and the test
// controls of the headless back end.
#include "platform/core.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace core {

    namespace {
        std::unique_ptr<Driver> current;
        Display theDisplay;
        DrawState theState;
        TestState theTest;
    } // namespace

    Driver& backend()
    {
        // Calls made before Init act as in the headless back end.
        if (!current)
            current = makeHeadlessBackend();
        return *current;
    }
    std::unique_ptr<Driver> swapBackend(std::unique_ptr<Driver> next)
    {
        backend();
        std::swap(current, next);
        return next;
    }
    Display& display() { return theDisplay; }
    DrawState& drawState() { return theState; }
    TestState& testState() { return theTest; }

    void recordDraw(test::DrawCall::Kind kind, int handle, int frame, float x, float y, const std::string& text)
    {
        if (!theTest.recording)
            return;
        const DrawState& s = theState;
        theTest.draws.push_back(test::DrawCall { kind, handle, frame, x, y, s.scaleX, s.scaleY, s.originX, s.originY,
            s.alpha, s.r, s.g, s.b, s.blend, text });
    }

    void applyScript()
    {
        auto& script = theTest.script;
        InputState& in = input();
        while (!script.empty() && script.begin()->first <= theDisplay.frame) {
            ScriptEvent e = script.begin()->second;
            script.erase(script.begin());
            switch (e.type) {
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

    bool scriptHasPress()
    {
        for (const auto& [frame, e] : theTest.script)
            if (e.type == ScriptEvent::KeyPress || e.type == ScriptEvent::KeyDown)
                return true;
        return false;
    }

    void advanceFrame()
    {
        ++theDisplay.frame;
        if (theTest.hook)
            theTest.hook(theDisplay.frame, theTest.hookUser);
    }

} // namespace core

using namespace core;

void Init(Backend backendKind)
{
    // Everything goes, the old back end (window, sound device) first.
    if (current)
        current->forgetSounds();
    current.reset();
    resetImages();
    resetAudio();
    resetText();
    resetFiles();
    resetRandom();
    resetInput();
    input() = InputState {};
    theDisplay = Display {};
    theState = DrawState {};
    theTest = TestState {};
    current = backendKind == Backend::Sdl ? makeSdlBackend() : makeHeadlessBackend();
}

void SetGraphicsDriver(int) { }

void Graphics(int width, int height, int depth, int hz, int)
{
    width = std::max(1, width);
    height = std::max(1, height);
    Display& d = theDisplay;
    d.w = width;
    d.h = height;
    d.depth = depth;
    d.hz = hz > 0 ? hz : 60;
    d.back.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    d.presented = d.back;
    backend().openDisplay(width, height, depth, d.hz);
    resetInput();
    DrawState fresh;
    fresh.maskR = theState.maskR;
    fresh.maskG = theState.maskG;
    fresh.maskB = theState.maskB;
    theState = fresh;
}

int GraphicsWidth() { return theDisplay.w; }
int GraphicsHeight() { return theDisplay.h; }

void Cls()
{
    if (!theTest.skipPixels)
        std::fill(theDisplay.back.begin(), theDisplay.back.end(), 0xFF000000u);
}

void Flip(int sync)
{
    Display& d = theDisplay;
    if (d.w > 0) {
        if (backend().headless() && !theTest.skipPixels)
            d.presented = d.back;
        backend().present(d.back.data(), d.w, d.h, sync, d.hz);
    }
    advanceFrame();
    backend().pumpEvents();
}

void FlipAgain(int sync)
{
    Display& d = theDisplay;
    if (d.w > 0)
        backend().presentAgain(sync, d.hz);
    advanceFrame();
    backend().pumpEvents();
}

void SetBlend(int blend) { theState.blend = blend; }
int GetBlend() { return theState.blend; }
void SetColor(int r, int g, int b)
{
    theState.r = std::clamp(r, 0, 255);
    theState.g = std::clamp(g, 0, 255);
    theState.b = std::clamp(b, 0, 255);
}
void GetColor(int& r, int& g, int& b)
{
    r = theState.r;
    g = theState.g;
    b = theState.b;
}
void SetAlpha(float alpha) { theState.alpha = alpha; }
float GetAlpha() { return theState.alpha; }
void SetScale(float sx, float sy)
{
    theState.scaleX = sx;
    theState.scaleY = sy;
}
void GetScale(float& sx, float& sy)
{
    sx = theState.scaleX;
    sy = theState.scaleY;
}
void SetOrigin(float x, float y)
{
    theState.originX = x;
    theState.originY = y;
}
void GetOrigin(float& x, float& y)
{
    x = theState.originX;
    y = theState.originY;
}
void SetMaskColor(int r, int g, int b)
{
    theState.maskR = r & 255;
    theState.maskG = g & 255;
    theState.maskB = b & 255;
}

void HideMouse() { backend().showMouse(false); }

void Notify(const std::string& text, bool serious)
{
    theTest.notices.push_back(text);
    backend().notify(text, serious);
}

bool Confirm(const std::string& text)
{
    theTest.notices.push_back(text);
    return backend().confirm(text);
}

void Delay(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    theTest.slept += milliseconds;
    backend().delay(milliseconds);
}

float Rnd(float low, float high)
{
    if (theTest.rndFixed) {
        float lo = std::min(low, high), hi = std::max(low, high);
        return std::clamp(theTest.rndValue, lo, hi);
    }
    float v = low + nextUnit() * (high - low);
    // Rounding may land on the upper bound; the range is half open.
    if (high > low && v >= high)
        v = std::nextafter(high, low);
    return v;
}

// ---- test controls --------------------------------------------------------------------------------
namespace test {

    int Frame() { return theDisplay.frame; }

    namespace {
        void schedule(int frame, ScriptEvent e) { theTest.script.emplace(frame, e); }
    } // namespace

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
    void ClearScript() { theTest.script.clear(); }

    void OnFlip(void (*hook)(int frame, void* user), void* user)
    {
        theTest.hook = hook;
        theTest.hookUser = user;
    }

    std::vector<uint32_t> BackBuffer() { return theDisplay.back; }
    std::vector<uint32_t> Presented() { return theDisplay.presented; }
    uint32_t BackPixel(int x, int y)
    {
        const Display& d = theDisplay;
        if (x < 0 || y < 0 || x >= d.w || y >= d.h)
            return 0;
        return d.back[static_cast<size_t>(y) * static_cast<size_t>(d.w) + static_cast<size_t>(x)];
    }

    void FixRnd(float value)
    {
        theTest.rndFixed = !std::isnan(value);
        theTest.rndValue = value;
    }
    void RestartRnd() { resetRandom(); }

    std::vector<PlayedSound> PlayedSounds() { return theTest.played; }
    int64_t SleptMs() { return theTest.slept; }

    void SkipPixels(bool on) { theTest.skipPixels = on; }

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
