// Temporary stand-ins until the drawing core and back ends land.
#include "platform/platform.h"

#include <cmath>

namespace pl {
namespace core { float nextUnit(); }
void Init(Backend backend) {}
void SetGraphicsDriver(int flags) {}
// Nothing is kept from the arguments, so GraphicsWidth and GraphicsHeight report 0 after any call.
void Graphics(int width, int height, int depth, int hz, int flags) {}
int GraphicsWidth() { return 0; }
int GraphicsHeight() { return 0; }
void Cls() {}
void Flip(int sync) {}
void SetBlend(int blend) {}
int GetBlend() { return 0; }
void SetColor(int r, int g, int b) {}
void GetColor(int& r, int& g, int& b) {}
void SetAlpha(float alpha) {}
// The getters return 0 or leave their out-arguments as they were, whatever the setters above were
// given.
float GetAlpha() { return 0.0f; }
void SetScale(float sx, float sy) {}
void GetScale(float& sx, float& sy) {}
void SetOrigin(float x, float y) {}
void GetOrigin(float& x, float& y) {}
void SetMaskColor(int r, int g, int b) {}
// Each loader and creator here returns the handle 0 for any path or size, and the queries on a
// handle report 0.
Image LoadImage(const std::string& path, int flags) { return 0; }
Image LoadImageFromPixmap(Pixmap pixmap, int flags) { return 0; }
Image LoadAnimImage(const std::string& path, int frameWidth, int frameHeight, int firstFrame, int frameCount, int flags) { return 0; }
int ImageWidth(Image image) { return 0; }
int ImageHeight(Image image) { return 0; }
int ImageFrames(Image image) { return 0; }
void MidHandleImage(Image image) {}
void SetImageHandle(Image image, float x, float y) {}
void DrawImage(Image image, float x, float y, int frame) {}
void TileImage(Image image, float x, float y, int frame) {}
void DrawText(const std::string& text, float x, float y) {}
int TextWidth(const std::string& text) { return 0; }
int TextHeight(const std::string& text) { return 0; }
Pixmap LockImage(Image image, int frame) { return 0; }
void UnlockImage(Image image, int frame) {}
// No pair of images is ever reported as colliding.
bool ImagesCollide(Image image1, float x1, float y1, int frame1, Image image2, float x2, float y2, int frame2) { return false; }
Pixmap CreatePixmap(int width, int height) { return 0; }
Pixmap GrabPixmap(int x, int y, int width, int height) { return 0; }
void DrawPixmap(Pixmap pixmap, int x, int y) {}
int PixmapWidth(Pixmap pixmap) { return 0; }
int PixmapHeight(Pixmap pixmap) { return 0; }
uint32_t ReadPixel(Pixmap pixmap, int x, int y) { return 0; }
void WritePixel(Pixmap pixmap, int x, int y, uint32_t argb) {}
// Saving reports failure for any path.
bool SavePixmapPNG(Pixmap pixmap, const std::string& path, int compression) { return false; }
Pixmap LoadPixmapPNG(const std::string& path) { return 0; }
void FreePixmap(Pixmap pixmap) {}
Sound LoadSound(const std::string& path, int flags) { return 0; }
Channel AllocChannel() { return 0; }
// PlaySound returns 0 and does not use the channel it is given.
Channel PlaySound(Sound sound, Channel channel) { return 0; }
void StopChannel(Channel channel) {}
bool ChannelPlaying(Channel channel) { return false; }
// Key and mouse queries report nothing held or hit, and WaitKey returns 0 at once instead of
// waiting.
int KeyHit(int key) { return 0; }
int KeyDown(int key) { return 0; }
int WaitKey() { return 0; }
void FlushKeys() {}
int MouseX() { return 0; }
int MouseY() { return 0; }
int MouseDown(int button) { return 0; }
int MouseHit(int button) { return 0; }
int MouseZ() { return 0; }
float JoyX(int port) { return 0.0f; }
float JoyY(int port) { return 0.0f; }
int JoyHit(int button, int port) { return 0; }
int JoyDown(int button, int port) { return 0; }
void PollSystem() {}
// This returns false, so a loop that ends only on AppTerminate runs until something else ends it.
bool AppTerminate() { return false; }
void HideMouse() {}
void ShowMouse() {}
void Notify(const std::string& text, bool serious) {}
// The answer is always no. ConfirmAnswer further down does not change it.
bool Confirm(const std::string& text) { return false; }
// Delay returns at once, and SleptMs below reports 0 either way.
void Delay(int milliseconds) {}
// The result moves linearly from low to high with core::nextUnit. If nextUnit returns 0.25, then
// Rnd(2, 6) gives 2 + 0.25 × 4 = 3. With high below low, the same formula walks downward from low.
float Rnd(float low, float high) { return low + core::nextUnit() * (high - low); }
// Frame reports 0, and the scripted-input calls that follow record nothing.
int test::Frame() { return 0; }
void test::KeyPress(int frame, int key) {}
void test::KeyDownAt(int frame, int key) {}
void test::KeyUpAt(int frame, int key) {}
void test::MouseMoveAt(int frame, int x, int y) {}
void test::MouseButtonAt(int frame, int button, bool down) {}
void test::JoyAxesAt(int frame, float x, float y) {}
void test::JoyPressAt(int frame, int button) {}
void test::ClearScript() {}
void test::OnFlip(void (*hook)(int frame, void* user), void* user) {}
// BackBuffer, Presented, PlayedSounds, Draws and Notices all return empty vectors.
std::vector<uint32_t> test::BackBuffer() { return {}; }
std::vector<uint32_t> test::Presented() { return {}; }
uint32_t test::BackPixel(int x, int y) { return 0; }
// FixRnd does not touch Rnd, which always draws from core::nextUnit.
void test::FixRnd(float value) {}
std::vector<test::PlayedSound> test::PlayedSounds() { return {}; }
int64_t test::SleptMs() { return 0; }
void test::RecordDraws(bool on) {}
std::vector<test::DrawCall> test::Draws() { return {}; }
std::vector<std::string> test::Notices() { return {}; }
void test::ConfirmAnswer(bool yes) {}
} // namespace pl
