// Polled input: key hits and held keys by Windows virtual-key code, the mouse, the first
// joystick. Back ends feed events in; the game asks once per frame.
#include "platform/core.h"

#include <algorithm>
#include <chrono>
#include <utility>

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

        // A button of the mouse or the joystick goes down or up: a press counts a hit.
        template <size_t N> void buttonEvent(std::array<bool, N>& held, std::array<int, N>& hits, int button, bool down)
        {
            if (button < 0 || static_cast<size_t>(button) >= N)
                return;
            if (down && !held[static_cast<size_t>(button)])
                ++hits[static_cast<size_t>(button)];
            held[static_cast<size_t>(button)] = down;
        }

        // A key's or button's hit count, read and cleared: the query consumes the presses.
        template <size_t N> int takeHits(std::array<int, N>& hits, int i)
        {
            if (i < 0 || static_cast<size_t>(i) >= N)
                return 0;
            return std::exchange(hits[static_cast<size_t>(i)], 0);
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

    // Mouse buttons count from 1 (left); 0 is no button.
    void mouseButtonEvent(int button, bool down)
    {
        if (button >= 1)
            buttonEvent(state.mouseDown, state.mouseHits, button, down);
    }

    void joyButtonEvent(int button, bool down) { buttonEvent(state.joyDown, state.joyHits, button, down); }

} // namespace core

using namespace core;

int KeyHit(int key)
{
    takeIn();
    return validKey(key) ? takeHits(state.keyHits, key) : 0;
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
    return button >= 1 ? takeHits(state.mouseHits, button) : 0;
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
    return port == 0 ? takeHits(state.joyHits, button) : 0;
}

bool AppTerminate()
{
    bool t = state.terminate;
    state.terminate = false;
    return t;
}

} // namespace pl
