// The SDL back end's window: the display opened, a window placed on it and fitted to the screen,
// full screen or not, and the back buffer shown in it, through a GPU's renderer when there is a
// real one and straight into the window's own surface otherwise, paced to the refresh rate.
#include "platform/sdl/screen_fit.h"
#include "platform/sdl/sdl_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace pl::core::sdl {

namespace {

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

    int64_t nowNs()
    {
        timespec t {};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

} // namespace

Screen::~Screen()
{
    dropHeldFrame();
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

void Screen::open(int width, int height, int depth)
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
            std::fprintf(
                stderr, "%s: cannot open the display: no display server found (is DISPLAY set?)\n", programName());
            throw ProgramEnd { 1 };
        }
        endOnLostDisplay();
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
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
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
    // Keys held while the display changed would never see their release.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}

void Screen::present(const uint32_t* pixels, int width, int height, int sync, int hz)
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
void Screen::presentAgain(int sync, int hz)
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

void Screen::windowEvent(const SDL_WindowEvent& event)
{
    if (renderer_ || !window_)
        return;
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        surfaceStale_ = true; // the window's surface is made anew, empty
    else if (event.event == SDL_WINDOWEVENT_EXPOSED) {
        if (surfaceStale_)
            refitHeldFrame();
        SDL_UpdateWindowSurface(window_); // the last frame again, uncovered
    }
}

// A renderer maps pointer positions to its logical size itself; the surface needs it done.
void Screen::mapPointer(int x, int y, InputState& in) const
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

// A window of w x h, made smaller where needed, and its place: in the usable part of the
// screen together with its frame (the window manager's borders once they are known,
// until then room for a title bar), centred, so that no part of it is off the screen.
SDL_Rect Screen::placeWindow(int w, int h)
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
void Screen::show(int sync, int hz)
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
void Screen::choosePresenter()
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

void Screen::setFullScreen(bool full, const SDL_Rect& place)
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
void Screen::presentToSurface(const uint32_t* pixels, int width, int height)
{
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws)
        return;
    surfaceStale_ = false;
    // Back buffer pixels are 0xAARRGGBB: the window's usual 32-bit layout, whose top byte
    // it ignores, so no pixel needs converting.
    const Uint32 wf = ws->format->format;
    const bool sameLayout = wf == SDL_PIXELFORMAT_RGB888 || wf == SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
        sameLayout ? wf : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    if (!src)
        return;
    fitInto(src, SDL_Rect { 0, 0, width, height }, ws);
    SDL_FreeSurface(src);
    SDL_UpdateWindowSurface(window_);
}

// The picture in `from` of `src` fitted into the window's surface `ws`, black around it.
void Screen::fitInto(SDL_Surface* src, SDL_Rect from, SDL_Surface* ws)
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
void Screen::holdFrame()
{
    if (held_)
        return;
    if (SDL_Surface* ws = SDL_GetWindowSurface(window_))
        held_ = SDL_ConvertSurface(ws, ws->format, 0);
}

void Screen::refitHeldFrame()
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

void Screen::dropHeldFrame()
{
    if (held_)
        SDL_FreeSurface(held_);
    held_ = nullptr;
}

// Flip(-1): frames leave at the display's refresh rate. The thread sleeps until the
// frame's time comes, to the clock's precision, and never spins on the clock.
void Screen::pace(int hz)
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

} // namespace pl::core::sdl
