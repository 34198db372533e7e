// The real back end on SDL's dummy video and audio drivers: it opens, draws, presents, paces,
// plays sounds and handles events without a display server.
#include "fixture.h"
#include "platform/sdl/screen_fit.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pltest {
namespace {

class Sdl : public ::testing::Test {
protected:
    Sdl()
    {
        // Never a real window or sound device from a test, even when run from a desktop.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        pl::Init(pl::Backend::Sdl);
    }
    ~Sdl() override { pl::Init(pl::Backend::Headless); }
    testing_support::TempDir dir;
};

TEST_F(Sdl, RunsOnDummyDrivers)
{
    pl::Graphics(640, 480, 0, 60, 0);
    EXPECT_EQ(pl::GraphicsWidth(), 640);
    pl::Pixmap p = pl::CreatePixmap(2, 2);
    for (int i = 0; i < 4; ++i)
        pl::WritePixel(p, i % 2, i / 2, RED);
    pl::SavePixmapPNG(p, "red.png");
    pl::Image img = pl::LoadImage("red.png");
    pl::DrawImage(img, 10, 10);
    pl::DrawText("quorvin", 20, 20);
    EXPECT_EQ(pl::test::BackPixel(10, 10), RED);
    int64_t t0 = pl::Millisecs();
    for (int i = 0; i < 6; ++i)
        pl::Flip(-1);
    // Six frames paced to 60 Hz take at least about 80 ms (the first starts the clock).
    EXPECT_GE(pl::Millisecs() - t0, 70);
    pl::Flip(0);
    pl::Flip(1);
    EXPECT_EQ(pl::test::BackPixel(10, 10), RED); // kept through Flip
    EXPECT_EQ(pl::KeyHit(27), 0);
    EXPECT_FALSE(pl::AppTerminate());

    // A looping WAV on an allocated channel: plays until stopped.
    {
        std::ofstream o("loop.wav", std::ios::binary);
        auto le32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
        auto le16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
        o.write("RIFF", 4);
        le32(36 + 8000);
        o.write("WAVEfmt ", 8);
        le32(16);
        le16(1);
        le16(1);
        le32(8000);
        le32(16000);
        le16(2);
        le16(16);
        o.write("data", 4);
        le32(8000);
        for (int i = 0; i < 4000; ++i)
            le16(static_cast<uint16_t>((i % 40) * 800));
    }
    pl::Sound s = pl::LoadSound("loop.wav", 1);
    ASSERT_NE(s, 0);
    pl::Channel c = pl::AllocChannel();
    EXPECT_EQ(pl::PlaySound(s, c), c);
    EXPECT_TRUE(pl::ChannelPlaying(c));
    EXPECT_NE(pl::PlaySound(s), c);
    pl::StopChannel(c);
    EXPECT_FALSE(pl::ChannelPlaying(c));

    // Replacing the display keeps the pictures.
    pl::Graphics(320, 200, 0, 60, 0);
    pl::DrawImage(img, 0, 0);
    pl::Flip(0);
    EXPECT_EQ(pl::test::BackPixel(1, 1), RED);
}

// A frame shown again and again, as a held quit prompt does, follows the window's size: after a
// resize the window shows it fitted anew, and not the frame the back buffer has moved on to.
TEST_F(Sdl, AFrameShownAgainIsFittedToTheResizedWindow)
{
    ::setenv("QUORVIN_PRESENT", "surface", 1);
    pl::Graphics(640, 480, 0, 60, 0);
    ::unsetenv("QUORVIN_PRESENT");
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && !window; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // Red in the top left quarter, blue in the rest.
    auto solid = [](const char* name, int w, int h, uint32_t argb) {
        pl::Pixmap p = pl::CreatePixmap(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pl::WritePixel(p, x, y, argb);
        EXPECT_TRUE(pl::SavePixmapPNG(p, name));
        pl::FreePixmap(p);
        return pl::LoadImage(name);
    };
    pl::Image red = solid("red.png", 320, 240, RED);
    pl::Image blue = solid("blue.png", 640, 480, BLUE);
    pl::DrawImage(blue, 0, 0);
    pl::DrawImage(red, 0, 0);
    pl::Flip(0);
    pl::FlipAgain(0);
    pl::DrawImage(blue, 0, 0); // the back buffer moves on unseen

    struct Size {
        int w, h;
    } sizes[] = { { 1280, 960 }, { 1000, 400 }, { 640, 480 } };
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SDL_SetWindowSize(window, size.w, size.h);
        pl::FlipAgain(0); // the resize is heard here
        pl::FlipAgain(0);
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        ASSERT_NE(ws, nullptr);
        ASSERT_EQ(ws->w, size.w);
        const pl::core::FitRect f = pl::core::fitRect(640, 480, ws->w, ws->h);
        auto shown = [&](int x, int y) {
            const auto* row = static_cast<const uint8_t*>(ws->pixels) + static_cast<ptrdiff_t>(y) * ws->pitch;
            return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
        };
        EXPECT_EQ(shown(f.x + f.w / 4, f.y + f.h / 4), RED & 0xFFFFFFu);
        EXPECT_EQ(shown(f.x + f.w * 3 / 4, f.y + f.h / 4), BLUE & 0xFFFFFFu);
        EXPECT_EQ(shown(f.x + f.w / 4, f.y + f.h * 3 / 4), BLUE & 0xFFFFFFu);
        if (f.x > 0) {
            EXPECT_EQ(shown(f.x / 2, f.y + f.h / 2), 0u); // the bar beside it
        }
    }
}

    // The picture fills the window as far as one scale allows, centred between black bars, and a
    // pointer position maps back to the picture's pixel shown under it.
    TEST(ScreenFit, FitsCentresAndMapsThePointerBack)
    {
        struct Case {
            int srcW, srcH, winW, winH;
            pl::core::FitRect want;
        } cases[] = {
            { 640, 480, 640, 480, { 0, 0, 640, 480 } },
            { 640, 480, 1600, 1200, { 0, 0, 1600, 1200 } },
            { 640, 480, 1920, 1080, { 240, 0, 1440, 1080 } },
            { 640, 480, 1024, 1000, { 0, 116, 1024, 768 } },
            { 1280, 1056, 1024, 728, { 71, 0, 882, 728 } },
            { 1280, 1056, 1280, 1056, { 0, 0, 1280, 1056 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.srcW) + "x" + std::to_string(c.srcH) + " in " + std::to_string(c.winW) + "x"
                + std::to_string(c.winH));
            const pl::core::FitRect f = pl::core::fitRect(c.srcW, c.srcH, c.winW, c.winH);
            EXPECT_EQ(f, c.want);
            using pl::core::unfit;
            // The picture's corners and centre, and the bars beside it, which lie off the picture.
            EXPECT_EQ(unfit(f.x, f.x, f.w, c.srcW), 0);
            EXPECT_EQ(unfit(f.x + f.w - 1, f.x, f.w, c.srcW), c.srcW - 1);
            EXPECT_EQ(unfit(f.y + f.h - 1, f.y, f.h, c.srcH), c.srcH - 1);
            EXPECT_NEAR(unfit(f.x + f.w / 2, f.x, f.w, c.srcW), c.srcW / 2, 1);
            EXPECT_NEAR(unfit(f.y + f.h / 2, f.y, f.h, c.srcH), c.srcH / 2, 1);
            if (f.x > 0) {
                EXPECT_LT(unfit(f.x - 1, f.x, f.w, c.srcW), 0);
                EXPECT_GE(unfit(f.x + f.w, f.x, f.w, c.srcW), c.srcW);
            }
        }
    }

} // namespace
} // namespace pltest
