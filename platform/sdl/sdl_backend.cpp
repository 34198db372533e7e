// The real back end: the SDL window of sdl_screen.cpp showing the back buffer, keyboard, mouse
// and first joystick events turned into the layer's input state, message boxes, and the sounds
// played by the mixer of sdl_mixer.cpp.
#include "platform/sdl/sdl_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace pl::core {

namespace sdl {

    // glibc sets this name at startup; a fixed name covers a null pointer.
    const char* programName()
    {
        // glibc's name of the running program (errno.h): "quorvin" or "plandor".
        return ::program_invocation_short_name ? ::program_invocation_short_name : "quorvin";
    }

} // namespace sdl

namespace {

    using sdl::programName;

    // The lowest raw value, -32768, divides to just under -1 and is clamped to -1; 32767 gives
    // exactly 1.
    float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

    // Owns the SDL screen, the mixer and at most one open joystick. Input goes into the shared
    // input state through keyEvent, mouseButtonEvent and joyButtonEvent.
    class Sdl final : public Driver {
    public:
        Sdl()
        {
            // With this hint off, joystick events arrive only while the window has the focus.
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
            // The window's own surface stays a plain picture in memory, never a GL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // SIGTERM and SIGINT end the program as they end any other, at once, on every
            // screen (SDL would turn them into a close request the game might not be asking for).
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            // A failed init is reported, but construction goes on.
            if (SDL_Init(SDL_INIT_EVENTS) != 0)
                std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
            // Joysticks are used only if their subsystem started; openJoystick checks this flag.
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
                joystickReady_ = true;
                openJoystick();
            }
            mixer_ = std::make_unique<sdl::Mixer>();
        }

        ~Sdl() override
        {
            // The mixer, joystick and screen are released first, and SDL_Quit runs last because
            // they all rely on SDL.
            mixer_.reset();
            if (joystick_)
                SDL_JoystickClose(joystick_);
            screen_.reset();
            SDL_Quit();
        }

        bool headless() const override { return false; }

        void openDisplay(int width, int height, int depth, int hz) override
        {
            (void)hz;
            screen_->open(width, height, depth);
        }

        void present(const uint32_t* pixels, int width, int height, int sync, int hz) override
        {
            screen_->present(pixels, width, height, sync, hz);
        }

        void presentAgain(int sync, int hz) override { screen_->presentAgain(sync, hz); }

        void pumpEvents() override
        {
            SDL_Event e;
            InputState& in = input();
            // Drains every queued event on each call.
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                case SDL_QUIT:
                    in.terminate = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                        in.terminate = true;
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        releaseAll();
                    else
                        screen_->windowEvent(e.window);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Auto-repeats are dropped; a held key stays down in the input state.
                    if (e.key.repeat)
                        break;
                    // A virtual-key code of 0 means an unknown key, which is skipped.
                    if (int vk = sdl::virtualKey(e.key.keysym))
                        keyEvent(vk, e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEMOTION:
                    screen_->mapPointer(e.motion.x, e.motion.y, in);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    // Left, right and middle become 1, 2 and 3; any other button becomes 0.
                    int b = e.button.button == SDL_BUTTON_LEFT ? 1
                        : e.button.button == SDL_BUTTON_RIGHT  ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                               : 0;
                    // The pointer is mapped before the button changes, so the press is recorded at
                    // the right place.
                    screen_->mapPointer(e.button.x, e.button.y, in);
                    mouseButtonEvent(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_JOYAXISMOTION:
                    // Only axes 0 and 1 of the opened joystick are read, as X and Y.
                    if (joystick_ && e.jaxis.which == SDL_JoystickInstanceID(joystick_)) {
                        if (e.jaxis.axis == 0)
                            in.joyX = axisValue(e.jaxis.value);
                        else if (e.jaxis.axis == 1)
                            in.joyY = axisValue(e.jaxis.value);
                    }
                    break;
                case SDL_JOYBUTTONDOWN:
                case SDL_JOYBUTTONUP:
                    if (joystick_ && e.jbutton.which == SDL_JoystickInstanceID(joystick_))
                        joyButtonEvent(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
                    break;
                case SDL_JOYDEVICEADDED:
                    // A newly added device is opened only when no joystick is open yet.
                    if (!joystick_)
                        openJoystick();
                    break;
                case SDL_JOYDEVICEREMOVED:
                    if (joystick_ && e.jdevice.which == SDL_JoystickInstanceID(joystick_)) {
                        SDL_JoystickClose(joystick_);
                        joystick_ = nullptr;
                        // The removed joystick's stick and buttons are zeroed so that nothing
                        // stays held. Then the next device, if any, is opened.
                        in.joyX = in.joyY = 0;
                        in.joyDown.fill(false);
                        openJoystick();
                    }
                    break;
                default:
                    break;
                }
            }
        }

        bool waitForInput() override
        {
            // Waits up to 100 ms for an event without taking it out of the queue; pumpEvents will
            // handle it.
            SDL_WaitEventTimeout(nullptr, 100);
            // Always true, so the caller decides on the timing alone.
            return true;
        }

        void delay(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

        void showMouse(bool show) override
        {
            // The cursor is changed only once the screen is ready.
            if (screen_->ready())
                SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        }

        void notify(const std::string& text, bool serious) override
        {
            Uint32 kind = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
            // With no screen, or when the box fails, the text goes to standard error instead.
            if (!screen_->ready()
                || SDL_ShowSimpleMessageBox(kind, programName(), text.c_str(), screen_->window()) != 0)
                std::fprintf(stderr, "%s: %s\n", programName(), text.c_str());
            // The message box took the key releases, so held input is cleared afterwards.
            releaseAll();
        }

        bool confirm(const std::string& text) override
        {
            // Escape answers No (id 0) and Return answers Yes (id 1).
            const SDL_MessageBoxButtonData buttons[] = {
                { SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No" },
                { SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes" },
            };
            SDL_MessageBoxData box {};
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            box.window = screen_->window();
            box.title = programName();
            box.message = text.c_str();
            box.numbuttons = 2;
            box.buttons = buttons;
            int id = 0;
            bool shown = screen_->ready() && SDL_ShowMessageBox(&box, &id) == 0;
            releaseAll();
            // A question no one can answer counts as no.
            if (!shown) {
                std::fprintf(stderr, "%s: %s (no display to answer on: no)\n", programName(), text.c_str());
                return false;
            }
            return id == 1;
        }

        void play(int index, Sound snd) override { mixer_->play(index, snd); }
        void stop(int index) override { mixer_->stop(index); }
        bool playing(int index) override { return mixer_->playing(index); }
        void forgetSounds() override { mixer_->forgetSounds(); }

    private:
        void openJoystick()
        {
            // Device index 0 is the first joystick SDL lists.
            if (joystickReady_ && !joystick_ && SDL_NumJoysticks() > 0)
                joystick_ = SDL_JoystickOpen(0);
        }

        // Keys go through keyEvent so that each release is recorded. Mouse buttons are only
        // cleared, and joystick state is left alone.
        void releaseAll()
        {
            InputState& in = input();
            for (int k = 0; k < KEYS; ++k)
                if (in.keyDown[static_cast<size_t>(k)])
                    keyEvent(k, false);
            in.mouseDown.fill(false);
        }

        // Made when the Sdl object is built, before its constructor body runs.
        std::unique_ptr<sdl::Screen> screen_ = std::make_unique<sdl::Screen>();
        bool joystickReady_ = false;
        SDL_Joystick* joystick_ = nullptr;
        std::unique_ptr<sdl::Mixer> mixer_;
    };

} // namespace

std::unique_ptr<Driver> makeSdlBackend() { return std::make_unique<Sdl>(); }

} // namespace pl::core
