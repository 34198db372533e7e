// The layer's shared state and the calls that only pass through it: choosing the back end,
// opening the display, presenting, the drawing state, sleeping and message boxes.
#include "platform/core.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace core {

    namespace {
        // Owned here; null until backend() or Init makes one, and swapped out whole by
        // swapBackend.
        std::unique_ptr<Driver> current;
        Display theDisplay;
        DrawState theState;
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
        // Makes sure a back end exists first, so the driver handed back is never null: before Init
        // it is the headless one.
        backend();
        std::swap(current, next);
        return next;
    }
    Display& display() { return theDisplay; }
    DrawState& drawState() { return theState; }

    void advanceFrame()
    {
        // The counter moves before the hook runs, so the hook sees the new count: the first Flip
        // after Init gives frame 1.
        ++theDisplay.frame;
        frameHook(theDisplay.frame);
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
    resetTestControls();
    // Any kind other than Sdl gives the headless back end.
    current = backendKind == Backend::Sdl ? makeSdlBackend() : makeHeadlessBackend();
}

void SetGraphicsDriver(int) { }

void Graphics(int width, int height, int depth, int hz, int)
{
    // Sizes below 1 become 1, so Graphics(0, 0, ...) still makes a 1 by 1 buffer and Flip sees d.w
    // > 0.
    width = std::max(1, width);
    height = std::max(1, height);
    Display& d = theDisplay;
    d.w = width;
    d.h = height;
    d.depth = depth;
    // A rate of zero or less falls back to 60.
    d.hz = hz > 0 ? hz : 60;
    d.back.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    d.presented = d.back;
    backend().openDisplay(width, height, depth, d.hz);
    resetInput();
    // Every drawing setting goes back to its default except the mask colour, which outlives the
    // new display.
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
    if (!pixelsSkipped())
        std::fill(theDisplay.back.begin(), theDisplay.back.end(), 0xFF000000u);
}

void Flip(int sync)
{
    Display& d = theDisplay;
    // Before Graphics, d.w is 0: nothing is presented, but the frame still counts and events are
    // still pumped.
    if (d.w > 0) {
        // Only the headless back end keeps a copy of what was shown.
        if (backend().headless() && !pixelsSkipped())
            d.presented = d.back;
        backend().present(d.back.data(), d.w, d.h, sync, d.hz);
    }
    advanceFrame();
    backend().pumpEvents();
}

void FlipAgain(int sync)
{
    Display& d = theDisplay;
    // Shows the last picture again without passing the back buffer.
    if (d.w > 0)
        backend().presentAgain(sync, d.hz);
    advanceFrame();
    backend().pumpEvents();
}

void SetBlend(int blend) { theState.blend = blend; }
int GetBlend() { return theState.blend; }
void SetColor(int r, int g, int b)
{
    // Out of range parts are clamped: 300 becomes 255 and -5 becomes 0.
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
// Not clamped here; the draws clamp alpha to [0, 1] when they use it.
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
    // Masked rather than clamped: 256 becomes 0 and -1 becomes 255.
    theState.maskR = r & 255;
    theState.maskG = g & 255;
    theState.maskB = b & 255;
}

void HideMouse() { backend().showMouse(false); }

void Notify(const std::string& text, bool serious)
{
    recordNotice(text);
    backend().notify(text, serious);
}

bool Confirm(const std::string& text)
{
    recordNotice(text);
    return backend().confirm(text);
}

void Delay(int milliseconds)
{
    // Zero or negative waits are neither recorded nor passed to the back end.
    if (milliseconds <= 0)
        return;
    recordSleep(milliseconds);
    backend().delay(milliseconds);
}

float Rnd(float low, float high)
{
    if (float fixed = 0; fixedRnd(low, high, fixed))
        return fixed;
    // For example, low 0 and high 1 with a unit draw that rounds to 1.0 is moved to the largest
    // float below 1; when high is not above low, v is left as it is.
    float v = low + nextUnit() * (high - low);
    // Rounding may land on the upper bound; the range is half open.
    if (high > low && v >= high)
        v = std::nextafter(high, low);
    return v;
}


} // namespace pl
