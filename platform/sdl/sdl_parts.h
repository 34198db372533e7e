// Inside the SDL back end: its parts, one role each, which the back end (sdl_backend.cpp) joins
// into the layer's driver: the keyboard's codes, the window that shows the back buffer, and the
// mixer that plays the sounds.
#pragma once

#include "platform/core.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdint>
#include <map>
#include <vector>

namespace pl::core::sdl {

// The running program's name ("quorvin" or "plandor"), for window titles and messages.
const char* programName();

// Windows virtual-key code of a key, 0 for keys the game does not know.
int virtualKey(const SDL_Keysym& key);

// The display and the window on it. The back buffer is drawn on the CPU, so on a machine whose
// GL is itself software (no GPU, or a virtual display) it is copied straight into the window's
// own surface, scaled there only when the window has another size; a GPU's renderer is used only
// when there is a real one. Either way the picture is fitted to the window with black bars, and
// pointer positions are mapped back.
class Screen {
public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    ~Screen();

    // Opens the display at the first call (ends the program when there is none to show a window
    // on), then makes or refits the window; depth 0 a window, otherwise full screen.
    void open(int width, int height, int depth);
    bool ready() const { return videoReady_; }
    SDL_Window* window() const { return window_; }

    void present(const uint32_t* pixels, int width, int height, int sync, int hz);
    void presentAgain(int sync, int hz);
    // A window event that concerns the picture (a new size, a part uncovered).
    void windowEvent(const SDL_WindowEvent& event);
    // A pointer position in the window as a pixel of the back buffer.
    void mapPointer(int x, int y, InputState& in) const;

private:
    SDL_Rect placeWindow(int w, int h);
    void show(int sync, int hz);
    void choosePresenter();
    void setFullScreen(bool full, const SDL_Rect& place);
    void presentToSurface(const uint32_t* pixels, int width, int height);
    void fitInto(SDL_Surface* src, SDL_Rect from, SDL_Surface* ws);
    void holdFrame();
    void refitHeldFrame();
    void dropHeldFrame();
    void pace(int hz);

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
};

// When the connection to the X server breaks, the program says so on standard error and ends at
// once with status 1: nothing more can be shown, and a normal end would wait on the dead
// connection. Set up once the display is open.
void endOnLostDisplay();

// SDL2_mixer channels for the sounds; without a sound device the game plays silence.
class Mixer {
public:
    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    // `index` is the mixer channel (handle - 1).
    void play(int index, Sound sound);
    void stop(int index);
    bool playing(int index);
    void forgetSounds();

private:
    struct Chunk {
        std::vector<uint8_t> bytes; // in the device's format
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(Sound snd);

    bool audioReady_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    int mixChannels_ = 0;
    std::map<Sound, Chunk> chunks_;
};

} // namespace pl::core::sdl
