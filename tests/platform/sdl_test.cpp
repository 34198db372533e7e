// The real back end on SDL's dummy video and audio drivers: it opens, draws, presents, paces,
// plays sounds and handles events without a display server.
#include "fixture.h"
#include "platform/sdl/screen_fit.h"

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
