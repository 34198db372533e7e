// Inside the platform layer: the state both back ends share (pictures, pixmaps, the back buffer,
// the drawing state, the input state, sounds and channels) and the interface a back end fills
// (window, presenting, events, sleeping, message boxes, the sound device).
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pl::core {

// A number no other pixel block has had: a copy gets a new one, so pictures derived from a
// block (the kept scaled copies of the drawing) are never taken for those of another block
// that happens to live at the same address later.
class BufSerial {
public:
    BufSerial()
        : value_(next())
    {
    }
    BufSerial(const BufSerial&)
        : value_(next())
    {
    }
    BufSerial& operator=(const BufSerial&)
    {
        value_ = next();
        return *this;
    }
    uint64_t value() const { return value_; }

private:
    static uint64_t next();
    uint64_t value_;
};

// A block of ARGB pixels: a picture frame, a pixmap, or both at once (a locked frame).
struct PixelBuf {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t version = 0; // bumped at every write, so derived copies know they are stale
    BufSerial serial;

    // What the drawing asks of the whole block, found again after a write.
    bool anyVisible() const; // some pixel has alpha > 0
    bool opaque() const; // every pixel has alpha 255
    void touched() { ++version; }

private:
    mutable uint32_t seenVersion_ = ~0u;
    mutable size_t seenSize_ = 0;
    mutable bool visible_ = false, opaque_ = false;
    void refresh() const;
};
using PixelPtr = std::shared_ptr<PixelBuf>;

struct ImageData {
    int w = 0, h = 0;
    float handleX = 0, handleY = 0;
    bool filtered = true;
    std::vector<PixelPtr> frames;
    std::vector<Pixmap> locks; // pixmap handle per frame once locked (0 before)
};

struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float originX = 0.0f, originY = 0.0f;
    int blend = MASKBLEND;
    int maskR = 0, maskG = 0, maskB = 0;
};

// What a back end does for the layer. The headless one keeps nothing but the script.
class Driver {
public:
    virtual ~Driver() = default;
    virtual bool headless() const = 0;
    virtual void openDisplay(int width, int height, int depth, int hz) = 0;
    // Shows the back buffer (ARGB rows of the display's size).
    virtual void present(const uint32_t* pixels, int width, int height, int sync, int hz) = 0;
    // Shows what the last present showed, once more (a window that keeps its picture by
    // itself has nothing to do).
    virtual void presentAgain(int sync, int hz)
    {
        (void)sync;
        (void)hz;
    }
    // Moves pending events into the input state.
    virtual void pumpEvents() = 0;
    // WaitKey: blocks until something may have happened. False when no press can ever come
    // (the headless script is used up).
    virtual bool waitForInput() = 0;
    virtual void delay(int ms) = 0;
    virtual void showMouse(bool show) = 0;
    virtual void notify(const std::string& text, bool serious) = 0;
    virtual bool confirm(const std::string& text) = 0;
    // Sound device. `index` is the mixer channel (handle - 1).
    virtual void play(int index, Sound sound) = 0;
    virtual void stop(int index) = 0;
    virtual bool playing(int index) = 0;
    virtual void forgetSounds() { }
};

std::unique_ptr<Driver> makeSdlBackend();
std::unique_ptr<Driver> makeHeadlessBackend();
// Puts another back end in place of the current one and hands the old one back (the editor's
// window layer wraps the real back end this way, keeping its sound device).
std::unique_ptr<Driver> swapBackend(std::unique_ptr<Driver> next);

// ---- the shared state --------------------------------------------------------------------------
struct Display {
    int w = 0, h = 0, depth = 0, hz = 60;
    std::vector<uint32_t> back;
    std::vector<uint32_t> presented;
    int frame = 0; // Flip count since Init
};

Driver& backend();
Display& display();
DrawState& drawState();

// Pictures and pixmaps by handle (nullptr for unknown handles).
ImageData* image(Image handle);
PixelBuf* frameOf(Image handle, int frame);
PixelPtr pixmapPtr(Pixmap handle);
Pixmap addPixmap(PixelPtr buf);
void resetImages();

// Filtered pictures drawn again at the same place and scale are blended from a kept scaled
// copy (true) or scaled anew at every draw (false: the tests compare the two). The store is
// bounded by kScaledPictureBudget bytes.
extern bool scaledPicturesKept;
constexpr size_t kScaledPictureBudget = 4u << 20;
struct ScaledPictureStore {
    size_t pictures = 0, bytes = 0;
};
ScaledPictureStore scaledPictureStore();
// Drops the kept scaled copies (the pictures are all freed).
void forgetScaledPictures();

// Draws a plain ARGB block like DrawImage would (used for text too).
void drawBuffer(const PixelBuf& src, bool filtered, float x, float y, float handleX, float handleY,
    float scaleX, float scaleY, int blend);

// Scaled text is drawn from its kept stretch (true) or smoothed anew at every draw (false: the
// tests compare the two).
extern bool stretchedTextKept;

// Hands memory freed after a load (a decoded file, a converted sound) back to the system.
void giveBackFreedMemory();

// PNG files (libpng). Load gives ARGB; false on any fault, and for a picture whose header
// declares more than the largest size accepted: well beyond the largest picture of either
// program (the plane strips, 1152 by 864), so that no file, whatever its header says, makes
// the load take memory out of proportion to the pictures it really holds.
constexpr uint32_t kMaxSide = 4096;
constexpr uint64_t kMaxPixels = 8u << 20;
bool acceptedSize(uint32_t width, uint32_t height);
bool loadPng(const std::string& path, PixelBuf& out);
// The file bytes of a picture.
bool encodePng(const PixelBuf& buf, int compression, std::string& bytes);

// ---- input ---------------------------------------------------------------------------------------
constexpr int KEYS = 256;
constexpr int MOUSE_BUTTONS = 4; // 1 left, 2 right, 3 middle
constexpr int JOY_BUTTONS = 32;
struct InputState {
    std::array<bool, KEYS> keyDown {};
    std::array<int, KEYS> keyHits {};
    std::deque<int> presses; // keys pressed, in order, for WaitKey
    std::array<bool, MOUSE_BUTTONS> mouseDown {};
    std::array<int, MOUSE_BUTTONS> mouseHits {};
    int mouseX = 0, mouseY = 0;
    float joyX = 0, joyY = 0;
    std::array<bool, JOY_BUTTONS> joyDown {};
    std::array<int, JOY_BUTTONS> joyHits {};
    bool terminate = false;
    // The editor's window: every key and mouse query first takes in the pending window input.
    bool pumpOnQuery = false;
};
InputState& input();
void resetInput(); // drops hits and held keys and buttons (not the position of the mouse)
void keyEvent(int vk, bool down);
void mouseButtonEvent(int button, bool down);
void joyButtonEvent(int button, bool down);

// ---- audio ---------------------------------------------------------------------------------------
struct SoundData {
    std::string path; // resolved
    bool ogg = false;
    bool loop = false;
    // Decoded on first use by a sound device: interleaved 16-bit samples.
    bool decoded = false;
    bool decodeFailed = false;
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
};
SoundData* sound(Sound handle);
bool decodeSound(SoundData& s); // fills samples; false when undecodable
void resetAudio();

// ---- text ----------------------------------------------------------------------------------------
void drawText(const std::string& text, float x, float y);
int textWidth(const std::string& text);
int textHeight(const std::string& text);
void resetText();

// ---- random numbers, system --------------------------------------------------------------------
void resetRandom();
float nextUnit();
void resetFiles();

void advanceFrame(); // the frame counter moves on (Flip, or WaitKey in the headless back end)

// ---- the test controls ---------------------------------------------------------------------------
// The points where the tests and tools steer the layer and read its records (pl::test). They are
// compiled only into the layer the tests and tools link (platform/testing); in the programs a
// player runs each is an empty inline function, and nothing is asked or kept.
#ifdef QV_TEST_CONTROLS
void applyScript(); // events due by the current frame go into the input state
bool scriptHasPress(); // a key press is still to come
void frameHook(int frame); // the hook a test runs after every frame
bool fixedRnd(float low, float high, float& value); // true, with the value, while draws are fixed
bool pixelsSkipped();
void recordDraw(test::DrawCall::Kind kind, int handle, int frame, float x, float y, const std::string& text = {});
void recordPlayed(Sound sound, Channel channel);
void recordNotice(const std::string& text);
void recordSleep(int milliseconds);
bool confirmAnswer();
// While one lives, draws write their pixels even where a test asked to skip them (a picture that
// is kept for later draws is made whole).
class PixelsWritten {
public:
    PixelsWritten();
    ~PixelsWritten();
    PixelsWritten(const PixelsWritten&) = delete;
    PixelsWritten& operator=(const PixelsWritten&) = delete;

private:
    bool skipping_;
};
void resetTestControls();
#else
inline void applyScript() { }
inline bool scriptHasPress() { return false; }
inline void frameHook(int) { }
inline bool fixedRnd(float, float, float&) { return false; }
constexpr bool pixelsSkipped() { return false; }
inline void recordDraw(test::DrawCall::Kind, int, int, float, float, const std::string& = {}) { }
inline void recordPlayed(Sound, Channel) { }
inline void recordNotice(const std::string&) { }
inline void recordSleep(int) { }
inline bool confirmAnswer() { return false; }
class PixelsWritten {
public:
    PixelsWritten() { }
    ~PixelsWritten() { }
};
inline void resetTestControls() { }
#endif

} // namespace pl::core
