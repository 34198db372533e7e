// Polled input: key hits and held keys by Windows virtual-key code, the mouse, the first
// joystick. Back ends feed events in; the game asks once per frame.
#include "platform/core.h"

#include <algorithm>
#include <chrono>

namespace pl {

namespace core {

    namespace {
        InputState state;

        bool validKey(int vk) { return vk > 0 && vk < KEYS; }

        // The side-blind codes (16 shift, 17 ctrl, 18 alt) follow their two sided keys.
        int sideBlind(int vk)
        {
            switch (vk) {
            case 160:
            case 161:
                return 16;
            case 162:
            case 163:
                return 17;
            case 164:
            case 165:
                return 18;
            default:
                return 0;
            }
        }

        // What a key or mouse query sees first: the script, and in the editor's window the
        // input that arrived since the last look. A pass of the editor asks dozens of times in a
        // row; the window's events are fetched at most once a millisecond, so a burst of queries
        // costs one look, and a loop that waits on a key still sees it within a millisecond.
        void takeIn()
        {
            if (state.pumpOnQuery) {
                static std::chrono::steady_clock::time_point last;
                const auto now = std::chrono::steady_clock::now();
                if (now - last >= std::chrono::milliseconds(1)) {
                    backend().pumpEvents();
                    last = std::chrono::steady_clock::now();
                }
            }
            applyScript();
        }

        void setKey(int vk, bool down)
        {
            if (down && !state.keyDown[vk]) {
                ++state.keyHits[vk];
                state.presses.push_back(vk);
            }
            state.keyDown[vk] = down;
        }
    } // namespace

    InputState& input() { return state; }

    void resetInput()
    {
        state.keyDown.fill(false);
        state.keyHits.fill(0);
        state.presses.clear();
        state.mouseDown.fill(false);
        state.mouseHits.fill(0);
        state.joyDown.fill(false);
        state.joyHits.fill(0);
    }

    void keyEvent(int vk, bool down)
    {
        if (!validKey(vk))
            return;
        // A press while already held is autorepeat (or a lost key-up): not a new press.
        if (down && state.keyDown[vk])
            return;
        setKey(vk, down);
        if (int both = sideBlind(vk)) {
            int left = both == 16 ? 160 : both == 17 ? 162 : 164;
            bool any = state.keyDown[left] || state.keyDown[left + 1];
            // Only the sided key goes into WaitKey's queue.
            if (any && !state.keyDown[both])
                ++state.keyHits[both];
            state.keyDown[both] = any;
        }
    }

    void mouseButtonEvent(int button, bool down)
    {
        if (button < 1 || button >= MOUSE_BUTTONS)
            return;
        if (down && !state.mouseDown[button])
            ++state.mouseHits[button];
        state.mouseDown[button] = down;
    }

    void joyButtonEvent(int button, bool down)
    {
        if (button < 0 || button >= JOY_BUTTONS)
            return;
        if (down && !state.joyDown[button])
            ++state.joyHits[button];
        state.joyDown[button] = down;
    }

} // namespace core

using namespace core;

int KeyHit(int key)
{
    takeIn();
    if (!validKey(key))
        return 0;
    int n = state.keyHits[key];
    state.keyHits[key] = 0;
    return n;
}

int KeyDown(int key)
{
    takeIn();
    return validKey(key) && state.keyDown[key] ? 1 : 0;
}

int WaitKey()
{
    FlushKeys();
    for (;;) {
        backend().pumpEvents();
        applyScript();
        if (!state.presses.empty()) {
            int vk = state.presses.front();
            state.presses.pop_front();
            if (state.keyHits[vk] > 0)
                --state.keyHits[vk];
            return vk;
        }
        if (state.terminate)
            return 0;
        // The headless back end gives up when the script holds no more presses, so a test
        // never hangs here.
        if (!backend().waitForInput())
            throw ProgramEnd { -1 };
    }
}

void FlushKeys()
{
    applyScript();
    state.keyHits.fill(0);
    state.presses.clear();
    state.mouseHits.fill(0);
    state.joyHits.fill(0);
}

int MouseX()
{
    takeIn();
    return state.mouseX;
}
int MouseY()
{
    takeIn();
    return state.mouseY;
}
int MouseDown(int button)
{
    takeIn();
    return button >= 1 && button < MOUSE_BUTTONS && state.mouseDown[button] ? 1 : 0;
}
int MouseHit(int button)
{
    takeIn();
    if (button < 1 || button >= MOUSE_BUTTONS)
        return 0;
    int n = state.mouseHits[button];
    state.mouseHits[button] = 0;
    return n;
}

float JoyX(int port)
{
    applyScript();
    return port == 0 ? state.joyX : 0.0f;
}
float JoyY(int port)
{
    applyScript();
    return port == 0 ? state.joyY : 0.0f;
}
int JoyHit(int button, int port)
{
    applyScript();
    if (port != 0 || button < 0 || button >= JOY_BUTTONS)
        return 0;
    int n = state.joyHits[button];
    state.joyHits[button] = 0;
    return n;
}

bool AppTerminate()
{
    bool t = state.terminate;
    state.terminate = false;
    return t;
}

} // namespace pl
