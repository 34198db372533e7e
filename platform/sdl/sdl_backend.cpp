// The real back end: an SDL2 window showing the back buffer, keyboard, mouse and first joystick
// events turned into the layer's input state, message boxes, and SDL2_mixer channels for the
// sounds. Without a sound device the game plays silence.
//
// The back buffer is drawn on the CPU, so on a machine whose GL is itself software (no GPU, or
// a virtual display) it is copied straight into the window's own surface, scaled there only when
// the window has another size; a GPU's renderer is used only when there is a real one. Either way
// the picture is fitted to the window with black bars, and pointer positions are mapped back.
#include "platform/core.h"
#include "platform/sdl/screen_fit.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace pl::core {

namespace {

    // Windows virtual-key code of a key, 0 for keys the game does not know.
    int virtualKey(const SDL_Keysym& k)
    {
        // Letters and digits follow the keyboard layout, like the codes they stand in for.
        if (k.sym >= SDLK_a && k.sym <= SDLK_z)
            return 65 + (k.sym - SDLK_a);
        if (k.sym >= SDLK_0 && k.sym <= SDLK_9)
            return 48 + (k.sym - SDLK_0);
        SDL_Scancode s = k.scancode;
        if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
            return 112 + (s - SDL_SCANCODE_F1);
        if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
            return 97 + (s - SDL_SCANCODE_KP_1);
        switch (s) {
        case SDL_SCANCODE_BACKSPACE: return 8;
        case SDL_SCANCODE_TAB: return 9;
        case SDL_SCANCODE_CLEAR: return 12;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 13;
        case SDL_SCANCODE_PAUSE: return 19;
        case SDL_SCANCODE_CAPSLOCK: return 20;
        case SDL_SCANCODE_ESCAPE: return 27;
        case SDL_SCANCODE_SPACE: return 32;
        case SDL_SCANCODE_PAGEUP: return 33;
        case SDL_SCANCODE_PAGEDOWN: return 34;
        case SDL_SCANCODE_END: return 35;
        case SDL_SCANCODE_HOME: return 36;
        case SDL_SCANCODE_LEFT: return 37;
        case SDL_SCANCODE_UP: return 38;
        case SDL_SCANCODE_RIGHT: return 39;
        case SDL_SCANCODE_DOWN: return 40;
        case SDL_SCANCODE_PRINTSCREEN: return 44;
        case SDL_SCANCODE_INSERT: return 45;
        case SDL_SCANCODE_DELETE: return 46;
        case SDL_SCANCODE_LGUI: return 91;
        case SDL_SCANCODE_RGUI: return 92;
        case SDL_SCANCODE_APPLICATION: return 93;
        case SDL_SCANCODE_KP_0: return 96;
        case SDL_SCANCODE_KP_MULTIPLY: return 106;
        case SDL_SCANCODE_KP_PLUS: return 107;
        case SDL_SCANCODE_KP_MINUS: return 109;
        case SDL_SCANCODE_KP_PERIOD: return 110;
        case SDL_SCANCODE_KP_DIVIDE: return 111;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
        case SDL_SCANCODE_SCROLLLOCK: return 145;
        case SDL_SCANCODE_LSHIFT: return 160;
        case SDL_SCANCODE_RSHIFT: return 161;
        case SDL_SCANCODE_LCTRL: return 162;
        case SDL_SCANCODE_RCTRL: return 163;
        case SDL_SCANCODE_LALT: return 164;
        case SDL_SCANCODE_RALT: return 165;
        case SDL_SCANCODE_SEMICOLON: return 186;
        case SDL_SCANCODE_EQUALS: return 187;
        case SDL_SCANCODE_COMMA: return 188;
        case SDL_SCANCODE_MINUS: return 189;
        case SDL_SCANCODE_PERIOD: return 190;
        case SDL_SCANCODE_SLASH: return 191;
        case SDL_SCANCODE_GRAVE: return 192;
        case SDL_SCANCODE_LEFTBRACKET: return 219;
        case SDL_SCANCODE_BACKSLASH: return 220;
        case SDL_SCANCODE_RIGHTBRACKET: return 221;
        case SDL_SCANCODE_APOSTROPHE: return 222;
        default: return 0;
        }
    }

    float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

    const char* programName()
    {
        // glibc's name of the running program (errno.h): "quorvin" or "plandor".
        return ::program_invocation_short_name ? ::program_invocation_short_name : "quorvin";
    }

    // QUORVIN_PRESENT=surface or =gpu settles how frames reach the screen; otherwise a GPU is
    // tried only when the machine has a GPU device and software GL was not asked for.
    enum class Want { Surface, Gpu, Probe };
    Want presentWanted()
    {
        const char* asked = SDL_getenv("QUORVIN_PRESENT");
        if (asked && SDL_strcasecmp(asked, "surface") == 0)
            return Want::Surface;
        if (asked && SDL_strcasecmp(asked, "gpu") == 0)
            return Want::Gpu;
        const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
        if (soft && *soft && std::strcmp(soft, "0") != 0)
            return Want::Surface;
        if (::access("/dev/dri", F_OK) != 0 && ::access("/dev/nvidia0", F_OK) != 0)
            return Want::Surface;
        return Want::Probe;
    }

    // A renderer whose GL is drawn by the CPU (Mesa's llvmpipe, softpipe, swrast) only adds its
    // own threads and copies to a picture that is already drawn.
    bool drawnBySoftware(SDL_Renderer* renderer)
    {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
            return true;
        if (SDL_strcmp(info.name, "software") == 0)
            return true;
        if (SDL_strncmp(info.name, "opengl", 6) != 0)
            return false;
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        if (!name)
            return true;
        const char* n = reinterpret_cast<const char*>(name);
        return std::strstr(n, "llvmpipe") || std::strstr(n, "softpipe") || std::strstr(n, "swrast")
            || std::strstr(n, "Software");
    }

    class Sdl final : public Driver {
    public:
        Sdl()
        {
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
            // The window's own surface stays a plain picture in memory, never a GL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (SDL_Init(SDL_INIT_EVENTS) != 0)
                std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
            if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
                joystickReady_ = true;
                openJoystick();
            }
            openAudio();
        }

        ~Sdl() override
        {
            forgetSounds();
            dropHeldFrame();
            if (audioReady_) {
                Mix_CloseAudio();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
            if (joystick_)
                SDL_JoystickClose(joystick_);
            if (texture_)
                SDL_DestroyTexture(texture_);
            if (renderer_)
                SDL_DestroyRenderer(renderer_);
            if (window_)
                SDL_DestroyWindow(window_);
            SDL_Quit();
        }

        bool headless() const override { return false; }

        void openDisplay(int width, int height, int depth, int hz) override
        {
            if (!videoReady_) {
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                    std::fprintf(stderr, "%s: cannot open the display: %s\n", programName(), SDL_GetError());
                    throw ProgramEnd { 1 };
                }
                videoReady_ = true;
                // Without a display server SDL falls back to drawing nowhere: a player would see
                // nothing and have no way to end the game. Only a run that asked for it (tests,
                // SDL_VIDEODRIVER=dummy) goes on like that.
                const char* driver = SDL_GetCurrentVideoDriver();
                bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
                const char* asked = SDL_getenv("SDL_VIDEODRIVER");
                if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
                    std::fprintf(stderr, "%s: cannot open the display: no display server found (is DISPLAY set?)\n",
                        programName());
                    throw ProgramEnd { 1 };
                }
            }
            const SDL_Rect place = placeWindow(width, height);
            if (!window_) {
                window_ = SDL_CreateWindow(programName(), place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE);
                if (!window_) {
                    std::fprintf(stderr, "%s: cannot open a window: %s\n", programName(), SDL_GetError());
                    throw ProgramEnd { 1 };
                }
                choosePresenter();
                vsync_ = false;
            }
            setFullScreen(depth != 0, place);
            dropHeldFrame();
            texW_ = width;
            texH_ = height;
            if (renderer_) {
                if (texture_)
                    SDL_DestroyTexture(texture_);
                texture_ = SDL_CreateTexture(
                    renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
                if (texture_)
                    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
                SDL_RenderSetLogicalSize(renderer_, width, height);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_RenderClear(renderer_);
                SDL_RenderPresent(renderer_);
            } else if (SDL_Surface* ws = SDL_GetWindowSurface(window_)) {
                SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
                SDL_UpdateWindowSurface(window_);
            }
            nextFrame_ = 0;
            (void)hz;
            // Keys held while the display changed would never see their release.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
        }

        void present(const uint32_t* pixels, int width, int height, int sync, int hz) override
        {
            if (!window_ || width != texW_ || height != texH_)
                return;
            if (!renderer_) {
                // The window surface cannot wait for the vertical blank: frames meant to wait
                // for it are paced to the refresh rate instead.
                if (sync != 0)
                    pace(hz);
                dropHeldFrame();
                presentToSurface(pixels, width, height);
                return;
            }
            if (!texture_)
                return;
            SDL_UpdateTexture(texture_, nullptr, pixels, width * 4);
            show(sync, hz);
        }

        // The texture still holds the pixels of the last present.
        void presentAgain(int sync, int hz) override
        {
            if (renderer_) {
                if (texture_)
                    show(sync, hz);
                return;
            }
            // The window's surface still holds the last frame shown, until the window's size
            // changes: a copy of it is kept from the first showing again, to fit it to the new
            // size then.
            if (!window_)
                return;
            if (sync != 0)
                pace(hz);
            if (surfaceStale_)
                refitHeldFrame();
            else
                holdFrame();
            SDL_UpdateWindowSurface(window_);
        }

        void pumpEvents() override
        {
            SDL_Event e;
            InputState& in = input();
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
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !renderer_)
                        surfaceStale_ = true; // the window's surface is made anew, empty
                    else if (e.window.event == SDL_WINDOWEVENT_EXPOSED && !renderer_ && window_) {
                        if (surfaceStale_)
                            refitHeldFrame();
                        SDL_UpdateWindowSurface(window_); // the last frame again, uncovered
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.repeat)
                        break;
                    if (int vk = virtualKey(e.key.keysym))
                        keyEvent(vk, e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEMOTION:
                    mapPointer(e.motion.x, e.motion.y, in);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    int b = e.button.button == SDL_BUTTON_LEFT ? 1
                        : e.button.button == SDL_BUTTON_RIGHT  ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                               : 0;
                    mapPointer(e.button.x, e.button.y, in);
                    mouseButtonEvent(b, e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                }
                case SDL_JOYAXISMOTION:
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
                    if (!joystick_)
                        openJoystick();
                    break;
                case SDL_JOYDEVICEREMOVED:
                    if (joystick_ && e.jdevice.which == SDL_JoystickInstanceID(joystick_)) {
                        SDL_JoystickClose(joystick_);
                        joystick_ = nullptr;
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
            SDL_WaitEventTimeout(nullptr, 100);
            return true;
        }

        void delay(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

        void showMouse(bool show) override
        {
            if (videoReady_)
                SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        }

        void notify(const std::string& text, bool serious) override
        {
            Uint32 kind = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
            if (!videoReady_ || SDL_ShowSimpleMessageBox(kind, programName(), text.c_str(), window_) != 0)
                std::fprintf(stderr, "%s: %s\n", programName(), text.c_str());
            releaseAll();
        }

        bool confirm(const std::string& text) override
        {
            const SDL_MessageBoxButtonData buttons[] = {
                { SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No" },
                { SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes" },
            };
            SDL_MessageBoxData box {};
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            box.window = window_;
            box.title = programName();
            box.message = text.c_str();
            box.numbuttons = 2;
            box.buttons = buttons;
            int id = 0;
            bool shown = videoReady_ && SDL_ShowMessageBox(&box, &id) == 0;
            releaseAll();
            if (!shown) {
                std::fprintf(stderr, "%s: %s (no display to answer on: no)\n", programName(), text.c_str());
                return false;
            }
            return id == 1;
        }

        void play(int index, Sound snd) override
        {
            if (!audioReady_)
                return;
            Mix_Chunk* chunk = chunkFor(snd);
            if (!chunk)
                return;
            if (index >= mixChannels_) {
                mixChannels_ = Mix_AllocateChannels(std::max(index + 8, mixChannels_ * 2));
                if (index >= mixChannels_)
                    return;
            }
            const SoundData* s = sound(snd);
            Mix_PlayChannel(index, chunk, s && s->loop ? -1 : 0);
        }

        void stop(int index) override
        {
            if (audioReady_ && index < mixChannels_)
                Mix_HaltChannel(index);
        }

        bool playing(int index) override { return audioReady_ && index < mixChannels_ && Mix_Playing(index) != 0; }

        void forgetSounds() override
        {
            if (audioReady_)
                Mix_HaltChannel(-1);
            for (auto& [h, c] : chunks_)
                if (c.chunk)
                    Mix_FreeChunk(c.chunk);
            chunks_.clear();
        }

    private:
        struct Chunk {
            std::vector<uint8_t> bytes; // in the device's format
            Mix_Chunk* chunk = nullptr;
        };

        void openAudio()
        {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                std::fprintf(stderr, "%s: no sound device (%s): playing silence\n", programName(), SDL_GetError());
                return;
            }
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
                std::fprintf(stderr, "%s: no sound device (%s): playing silence\n", programName(), Mix_GetError());
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return;
            }
            int channels = 0;
            Mix_QuerySpec(&rate_, &format_, &channels);
            channels_ = channels;
            mixChannels_ = Mix_AllocateChannels(16);
            audioReady_ = true;
        }

        Mix_Chunk* chunkFor(Sound snd)
        {
            auto it = chunks_.find(snd);
            if (it != chunks_.end())
                return it->second.chunk;
            Chunk& c = chunks_[snd];
            SoundData* s = sound(snd);
            if (!s || !decodeSound(*s) || s->samples.empty())
                return nullptr;
            const uint8_t* data = reinterpret_cast<const uint8_t*>(s->samples.data());
            size_t bytes = s->samples.size() * 2;
            SDL_AudioCVT cvt;
            int r = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, 44100, format_, static_cast<Uint8>(channels_), rate_);
            if (r < 0)
                return nullptr;
            c.bytes.assign(data, data + bytes);
            if (r > 0) {
                c.bytes.resize(bytes * static_cast<size_t>(cvt.len_mult) + 16);
                cvt.buf = c.bytes.data();
                cvt.len = static_cast<int>(bytes);
                if (SDL_ConvertAudio(&cvt) != 0)
                    return nullptr;
                c.bytes.resize(static_cast<size_t>(cvt.len_cvt));
            }
            c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
            // The decoded copy is no longer needed once the device has its own.
            s->samples.clear();
            s->samples.shrink_to_fit();
            return c.chunk;
        }

        void openJoystick()
        {
            if (joystickReady_ && !joystick_ && SDL_NumJoysticks() > 0)
                joystick_ = SDL_JoystickOpen(0);
        }

        void releaseAll()
        {
            InputState& in = input();
            for (int k = 0; k < KEYS; ++k)
                if (in.keyDown[static_cast<size_t>(k)])
                    keyEvent(k, false);
            in.mouseDown.fill(false);
        }

        // A window of w x h, made smaller where needed, and its place: in the usable part of the
        // screen together with its frame (the window manager's borders once they are known,
        // until then room for a title bar), centred, so that no part of it is off the screen.
        SDL_Rect placeWindow(int w, int h)
        {
            int top = 0, left = 0, bottom = 0, right = 0;
            if (window_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0
                && top + left + bottom + right > 0)
                borders_ = { left, top, right, bottom };
            SDL_Rect r;
            const int screen = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
            if (SDL_GetDisplayUsableBounds(screen, &r) != 0 || r.w <= 0 || r.h <= 0)
                return { static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), w, h };
            const int frameW = borders_.x + borders_.w, frameH = borders_.y + borders_.h;
            const int availW = std::max(1, r.w - frameW), availH = std::max(1, r.h - frameH);
            if (w > availW || h > availH) {
                double f = std::min(static_cast<double>(availW) / w, static_cast<double>(availH) / h);
                w = std::max(1, static_cast<int>(w * f));
                h = std::max(1, static_cast<int>(h * f));
            }
            // A window manager takes the place asked for as its frame's top left corner; without
            // one it is the window's own.
            return { r.x + std::max(0, r.w - w - frameW) / 2, r.y + std::max(0, r.h - h - frameH) / 2, w, h };
        }

        // Flip(-1): frames leave at the display's refresh rate.
        void show(int sync, int hz)
        {
            bool wantVsync = sync == 1;
            if (wantVsync != vsync_) {
                SDL_RenderSetVSync(renderer_, wantVsync ? 1 : 0);
                vsync_ = wantVsync;
            }
            if (sync == -1)
                pace(hz);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
        }

        // The renderer of a GPU when there is one (or one was asked for), else nothing: frames then
        // go to the window's surface.
        void choosePresenter()
        {
            Want want = presentWanted();
            if (want != Want::Surface) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
                if (renderer_ && want == Want::Probe && drawnBySoftware(renderer_)) {
                    SDL_DestroyRenderer(renderer_);
                    renderer_ = nullptr;
                }
            }
            if (!renderer_ && !SDL_GetWindowSurface(window_)) {
                renderer_ = SDL_CreateRenderer(window_, -1, 0);
                if (!renderer_) {
                    std::fprintf(stderr, "%s: cannot draw in the window: %s\n", programName(), SDL_GetError());
                    throw ProgramEnd { 1 };
                }
            }
        }

        void setFullScreen(bool full, const SDL_Rect& place)
        {
            const bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
            if (full) {
                SDL_Rect b;
                int screen = std::max(0, SDL_GetWindowDisplayIndex(window_));
                if (!isFull && SDL_GetDisplayBounds(screen, &b) == 0) {
                    // Without a window manager nothing else makes the window cover the screen,
                    // while SDL would take it to be the screen's size already.
                    SDL_SetWindowPosition(window_, b.x, b.y);
                    SDL_SetWindowSize(window_, b.w, b.h);
                }
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
                return;
            }
            if (isFull)
                SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, place.w, place.h);
            SDL_SetWindowPosition(window_, place.x, place.y);
        }

        // The back buffer into the window's surface: a straight copy when the window has its
        // size, else a smoothed scaling into the fitted place, with black bars around it.
        void presentToSurface(const uint32_t* pixels, int width, int height)
        {
            SDL_Surface* ws = SDL_GetWindowSurface(window_);
            if (!ws)
                return;
            surfaceStale_ = false;
            // Back buffer pixels are 0xAARRGGBB: the window's usual 32-bit layout, whose top byte
            // it ignores, so no pixel needs converting.
            const Uint32 wf = ws->format->format;
            const bool sameLayout = wf == SDL_PIXELFORMAT_RGB888 || wf == SDL_PIXELFORMAT_ARGB8888;
            SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                width * 4, sameLayout ? wf : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
            if (!src)
                return;
            fitInto(src, SDL_Rect { 0, 0, width, height }, ws);
            SDL_FreeSurface(src);
            SDL_UpdateWindowSurface(window_);
        }

        // The picture in `from` of `src` fitted into the window's surface `ws`, black around it.
        void fitInto(SDL_Surface* src, SDL_Rect from, SDL_Surface* ws)
        {
            const FitRect f = fitRect(texW_, texH_, ws->w, ws->h);
            if (f.w <= 0 || f.h <= 0)
                return;
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_Rect dst { f.x, f.y, f.w, f.h };
            if (f.w == from.w && f.h == from.h)
                SDL_BlitSurface(src, &from, ws, &dst);
            else if (src->format->format != ws->format->format || SDL_SoftStretchLinear(src, &from, ws, &dst) != 0)
                SDL_BlitScaled(src, &from, ws, &dst);
            const Uint32 black = SDL_MapRGB(ws->format, 0, 0, 0);
            const SDL_Rect bars[] = {
                { 0, 0, ws->w, f.y },
                { 0, f.y + f.h, ws->w, ws->h - f.y - f.h },
                { 0, f.y, f.x, f.h },
                { f.x + f.w, f.y, ws->w - f.x - f.w, f.h },
            };
            for (const SDL_Rect& r : bars)
                if (r.w > 0 && r.h > 0)
                    SDL_FillRect(ws, &r, black);
        }

        // A frame shown again and again (a held prompt) is copied from the window's surface the
        // first time, so that it survives a change of the window's size; a new frame drops it.
        void holdFrame()
        {
            if (held_)
                return;
            if (SDL_Surface* ws = SDL_GetWindowSurface(window_))
                held_ = SDL_ConvertSurface(ws, ws->format, 0);
        }

        void refitHeldFrame()
        {
            SDL_Surface* ws = SDL_GetWindowSurface(window_);
            if (!ws || !held_)
                return;
            surfaceStale_ = false;
            const FitRect was = fitRect(texW_, texH_, held_->w, held_->h);
            fitInto(held_, SDL_Rect { was.x, was.y, was.w, was.h }, ws);
            // The frame as it now stands is the one to fit the next time.
            SDL_FreeSurface(held_);
            held_ = SDL_ConvertSurface(ws, ws->format, 0);
        }

        void dropHeldFrame()
        {
            if (held_)
                SDL_FreeSurface(held_);
            held_ = nullptr;
        }

        // A renderer maps pointer positions to its logical size itself; the surface needs it done.
        void mapPointer(int x, int y, InputState& in)
        {
            if (!renderer_ && window_) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                const FitRect f = fitRect(texW_, texH_, ww, wh);
                x = unfit(x, f.x, f.w, texW_);
                y = unfit(y, f.y, f.h, texH_);
            }
            in.mouseX = x;
            in.mouseY = y;
        }

        static int64_t nowNs()
        {
            timespec t {};
            ::clock_gettime(CLOCK_MONOTONIC, &t);
            return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
        }

        // Flip(-1): frames leave at the display's refresh rate. The thread sleeps until the
        // frame's time comes, to the clock's precision, and never spins on the clock.
        void pace(int hz)
        {
            const int64_t period = 1000000000 / std::max(1, hz);
            const int64_t now = nowNs();
            if (nextFrame_ == 0 || now > nextFrame_ + period * 4)
                nextFrame_ = now; // first frame, or far behind: start over rather than rush
            if (now < nextFrame_) {
                timespec until {};
                until.tv_sec = static_cast<time_t>(nextFrame_ / 1000000000);
                until.tv_nsec = static_cast<long>(nextFrame_ % 1000000000);
                while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) { }
            }
            nextFrame_ += period;
        }

        SDL_Window* window_ = nullptr;
        // The window manager's frame: left, top, right, bottom as x, y, w, h; a title bar's room
        // until the frame is known.
        SDL_Rect borders_ { 0, 40, 0, 0 };
        SDL_Renderer* renderer_ = nullptr;
        SDL_Texture* texture_ = nullptr;
        int texW_ = 0, texH_ = 0;
        // The window's surface was made anew since the last frame was put in it.
        bool surfaceStale_ = false;
        // The last frame as shown, kept while it is shown again (surface path).
        SDL_Surface* held_ = nullptr;
        bool videoReady_ = false;
        bool vsync_ = false;
        int64_t nextFrame_ = 0;

        bool joystickReady_ = false;
        SDL_Joystick* joystick_ = nullptr;

        bool audioReady_ = false;
        int rate_ = 44100;
        Uint16 format_ = AUDIO_S16SYS;
        int channels_ = 2;
        int mixChannels_ = 0;
        std::map<Sound, Chunk> chunks_;
    };

} // namespace

std::unique_ptr<Driver> makeSdlBackend() { return std::make_unique<Sdl>(); }

} // namespace pl::core
