// Pictures and pixmaps: cutting strips into frames, screen grabs and PNG files, pictures made
// from pixmaps, and the pixel-exact overlap test.
#include "fixture.h"
#include "support/memory_growth.h"

#include <unistd.h>

#include <png.h>
#include <tuple>

namespace pltest {
namespace {

    class Images : public Layer {
    protected:
        Images() { pl::Graphics(40, 30); }
    };

    TEST_F(Images, FramesAreCutLeftToRightThenTopToBottom)
    {
        // A 3 x 2 grid of 1 x 1 frames numbered by their blue value.
        std::string file
            = png("g.png", 3, 2, { 0xFF000000u, 0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u });
        pl::Image all = pl::LoadAnimImage(file, 1, 1, 0, 6, pl::DYNAMICIMAGE);
        ASSERT_EQ(pl::ImageFrames(all), 6);
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(pl::ReadPixel(pl::LockImage(all, f), 0, 0) & 255u, static_cast<uint32_t>(f));
        pl::Image tail = pl::LoadAnimImage(file, 1, 1, 2, 3, pl::DYNAMICIMAGE);
        ASSERT_EQ(pl::ImageFrames(tail), 3);
        EXPECT_EQ(pl::ReadPixel(pl::LockImage(tail, 0), 0, 0) & 255u, 2u);
        EXPECT_EQ(pl::ReadPixel(pl::LockImage(tail, 2), 0, 0) & 255u, 4u);
        // A single row strip of any multiple of the frame width.
        pl::Image row = pl::LoadAnimImage(solid("r.png", 12, 2, RED), 2, 2, 0, 6);
        EXPECT_EQ(pl::ImageFrames(row), 6);
        EXPECT_EQ(pl::ImageWidth(row), 2);
        EXPECT_EQ(pl::ImageHeight(row), 2);
    }

    TEST_F(Images, EqualFramesStayApartWhenOneIsWritten)
    {
        // Four frames, the first three alike: writing one of them changes that one only.
        pl::Image strip
            = pl::LoadAnimImage(png("s.png", 4, 1, { RED, RED, RED, GREEN }), 1, 1, 0, 4, pl::DYNAMICIMAGE);
        ASSERT_EQ(pl::ImageFrames(strip), 4);
        pl::WritePixel(pl::LockImage(strip, 1), 0, 0, BLUE);
        for (int f = 0; f < 4; ++f)
            pl::DrawImage(strip, static_cast<float>(f), 0, f);
        EXPECT_EQ(px(0, 0), RED);
        EXPECT_EQ(px(1, 0), BLUE);
        EXPECT_EQ(px(2, 0), RED);
        EXPECT_EQ(px(3, 0), GREEN);
        EXPECT_EQ(pl::ReadPixel(pl::LockImage(strip, 2), 0, 0), RED);
    }

    TEST_F(Images, LoadsFailWithZero)
    {
        std::string file = solid("r.png", 4, 2, RED);
        EXPECT_EQ(pl::LoadAnimImage(file, 2, 2, 0, 3), 0); // only two frames there
        EXPECT_EQ(pl::LoadAnimImage(file, 2, 2, 1, 2), 0);
        EXPECT_EQ(pl::LoadAnimImage(file, 0, 2, 0, 1), 0);
        EXPECT_EQ(pl::LoadImage("missing.png"), 0);
        dir.write("text.png", "not a picture");
        EXPECT_EQ(pl::LoadImage("text.png"), 0);
        std::string head = dir.read("r.png").substr(0, 40); // a PNG cut short
        dir.write("short.png", head);
        EXPECT_EQ(pl::LoadImage("short.png"), 0);
        EXPECT_EQ(pl::LoadPixmapPNG("short.png"), 0);
    }

    // A PNG of a signature, a header declaring w by h pixels, an empty data chunk and the end.
    std::string headerOnlyPng(uint32_t w, uint32_t h)
    {
        auto crc = [](const std::string& bytes) {
            uint32_t c = 0xFFFFFFFFu;
            for (unsigned char b : bytes) {
                c ^= b;
                for (int k = 0; k < 8; ++k)
                    c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
            return c ^ 0xFFFFFFFFu;
        };
        auto be32 = [](uint32_t v) {
            return std::string { static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                static_cast<char>(v) };
        };
        auto chunk = [&](const std::string& type, const std::string& data) {
            return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
        };
        const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
        return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", "") + chunk("IEND", "");
    }

    // A header may declare any size: one larger than any picture used is refused at once, and no
    // load takes memory for pixels the file does not hold.
    TEST_F(Images, DeclaredSizesTakeNoMemoryBeyondTheData)
    {
        struct Case {
            uint32_t w, h;
            bool refused; // said so on the console
        };
        const Case cases[] = {
            { 16384, 16384, true }, { 4097, 1, true }, { 1, 4097, true },
            { 4096, 4096, true }, // every side accepted, but too many pixels
            { 4096, 2048, false }, // accepted, and fails at its missing data
            { 1152, 864, false }, // the size of the largest plane strip
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.w << " by " << c.h);
            dir.write("big.png", headerOnlyPng(c.w, c.h));
            testing::internal::CaptureStderr();
            const long long grown = testing_support::peakMemoryGrowth([] {
                const bool loaded = pl::LoadImage("big.png") != 0 || pl::LoadPixmapPNG("big.png") != 0;
                if (loaded)
                    ::_exit(2);
            });
            const std::string err = testing::internal::GetCapturedStderr();
            ASSERT_GE(grown, 0) << "the load gave a picture, or its process died";
            EXPECT_LT(grown, 8ll << 20);
            EXPECT_EQ(err.find(std::to_string(c.w) + " by " + std::to_string(c.h)) != std::string::npos, c.refused)
                << err;
        }
    }

    TEST_F(Images, GrabSaveAndLoadGiveTheSamePixels)
    {
        pl::Image img = pl::LoadImage(png("a.png", 2, 2, { RED, GREEN, BLUE, WHITE }), pl::DYNAMICIMAGE);
        pl::DrawImage(img, 3, 4);
        pl::Pixmap grab = pl::GrabPixmap(2, 3, 4, 4);
        ASSERT_EQ(pl::PixmapWidth(grab), 4);
        EXPECT_EQ(pl::ReadPixel(grab, 0, 0), BLACK);
        EXPECT_EQ(pl::ReadPixel(grab, 1, 1), RED);
        EXPECT_EQ(pl::ReadPixel(grab, 2, 2), WHITE);
        for (int level : { 0, 5, 9 }) {
            SCOPED_TRACE(level);
            ASSERT_TRUE(pl::SavePixmapPNG(grab, "screen", level));
            pl::Pixmap back = pl::LoadPixmapPNG("screen");
            ASSERT_EQ(pl::PixmapWidth(back), 4);
            ASSERT_EQ(pl::PixmapHeight(back), 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(pl::ReadPixel(back, x, y), pl::ReadPixel(grab, x, y));
        }
        // Pixels outside the display come back black.
        pl::Pixmap edge = pl::GrabPixmap(38, 28, 4, 4);
        EXPECT_EQ(pl::ReadPixel(edge, 3, 3), BLACK);
        EXPECT_EQ(pl::ReadPixel(edge, 9, 9), 0u);
        // A picture made from the grab draws it again (flags 0: neither masked nor filtered).
        pl::Image again = pl::LoadImageFromPixmap(grab, 0);
        pl::Cls();
        pl::DrawImage(again, 0, 0);
        EXPECT_EQ(px(1, 1), RED);
        EXPECT_EQ(px(2, 1), GREEN);
        EXPECT_FALSE(pl::SavePixmapPNG(grab, "no/such/folder/screen.png"));
        EXPECT_FALSE(pl::SavePixmapPNG(0, "x.png"));
    }

    TEST_F(Images, GreyAndPalettedPngsLoadAsArgb)
    {
        // Written through libpng's own simple interface in the two layouts the layer must expand.
        const png_byte grey[] = { 0, 255, 128 };
        const png_byte indices[] = { 1, 0, 1 };
        const png_byte palette[] = { 255, 0, 0, 0, 0, 255 }; // red, blue
        struct Case {
            const char* name;
            png_uint_32 format;
            const png_byte* data;
            const png_byte* colormap;
            int entries;
            uint32_t expected[3];
        } cases[] = {
            { "grey", PNG_FORMAT_GRAY, grey, nullptr, 0, { BLACK, WHITE, 0xFF808080u } },
            { "paletted", PNG_FORMAT_RGB_COLORMAP, indices, palette, 2, { BLUE, RED, BLUE } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            png_image image {};
            image.version = PNG_IMAGE_VERSION;
            image.width = 3;
            image.height = 1;
            image.format = c.format;
            image.colormap_entries = static_cast<png_uint_32>(c.entries);
            std::string file = std::string(c.name) + ".png";
            ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, c.data, 0, c.colormap));
            pl::Pixmap p = pl::LoadPixmapPNG(file);
            ASSERT_EQ(pl::PixmapWidth(p), 3);
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(pl::ReadPixel(p, x, 0), c.expected[x]) << x;
        }
    }

    TEST_F(Images, MaskingCanSparePicturesWithAnAlphaChannel)
    {
        // The same two pixels, opaque black and red, in a file without and one with alpha.
        const png_byte rgb[] = { 0, 0, 0, 200, 10, 20 };
        const png_byte rgba[] = { 0, 0, 0, 255, 200, 10, 20, 255 };
        for (auto [file, format, data] :
            { std::tuple { "rgb.png", PNG_FORMAT_RGB, rgb }, std::tuple { "rgba.png", PNG_FORMAT_RGBA, rgba } }) {
            png_image image {};
            image.version = PNG_IMAGE_VERSION;
            image.width = 2;
            image.height = 1;
            image.format = format;
            ASSERT_TRUE(png_image_write_to_file(&image, file, 0, data, 0, nullptr));
        }
        pl::SetMaskColor(0, 0, 0);
        struct Case {
            bool keep;
            const char* file;
            bool black_opaque;
        } cases[] = {
            { false, "rgb.png", false },
            { false, "rgba.png", false },
            { true, "rgb.png", false },
            { true, "rgba.png", true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (c.keep ? " keeping alpha" : ""));
            pl::SetMaskKeepsAlpha(c.keep);
            pl::Image img = pl::LoadAnimImage(c.file, 1, 1, 0, 2);
            ASSERT_EQ(pl::ImageFrames(img), 2);
            EXPECT_EQ(pl::ReadPixel(pl::LockImage(img, 0), 0, 0) >> 24, c.black_opaque ? 255u : 0u);
            EXPECT_EQ(pl::ReadPixel(pl::LockImage(img, 1), 0, 0), 0xFFC80A14u);
            // Pictures loaded unmasked keep their black either way.
            EXPECT_EQ(pl::ReadPixel(pl::LockImage(pl::LoadImage(c.file, pl::DYNAMICIMAGE), 0), 0, 0), BLACK);
        }
    }

    // Two 2 x 2 pictures: a full square, and one with only its top-left pixel solid (the rest
    // cleared or just under half alpha).
    class Collide : public Images {
    protected:
        pl::Image full = pl::LoadImage(solid("full.png", 2, 2, RED));
        pl::Image corner = pl::LoadImage(png("corner.png", 2, 2, { RED, 0x7FFF0000u, CLEAR, 0x10FFFFFFu }));
    };

    TEST_F(Collide, SharedSolidPixelsOnly)
    {
        struct Case {
            const char* name;
            float x1, y1, x2, y2, sx, sy, ox, oy;
            bool hit;
        } cases[] = {
            { "same place", 0, 0, 0, 0, 1, 1, 0, 0, true },
            { "corner pixel over the square", 5, 5, 6, 6, 1, 1, 0, 0, true },
            { "just apart", 0, 0, 2, 0, 1, 1, 0, 0, false },
            { "only transparent pixels overlap", 1, 0, 0, 0, 1, 1, 0, 0, false },
            { "alpha 127 is not solid", 0, 0, -1, 0, 1, 1, 0, 0, false },
            { "scale joins them", 0, 0, 3, 0, 2, 1, 0, 0, true },
            { "scale of 1.5 leaves a gap", 0, 0, 3, 0, 1.5f, 1, 0, 0, false },
            { "origin moves both alike", 10, 10, 10, 10, 1, 1, 100, -50, true },
            { "off the display still counts", -20, -20, -20, -20, 1, 1, 0, 0, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            pl::SetScale(c.sx, c.sy);
            pl::SetOrigin(c.ox, c.oy);
            EXPECT_EQ(pl::ImagesCollide(full, c.x1, c.y1, 0, corner, c.x2, c.y2, 0), c.hit);
            EXPECT_EQ(pl::ImagesCollide(corner, c.x2, c.y2, 0, full, c.x1, c.y1, 0), c.hit);
        }
    }

    TEST_F(Collide, MaskedPixelsAndHandlesCount)
    {
        pl::SetMaskColor(255, 0, 255);
        pl::Image masked = pl::LoadImage(png("m.png", 2, 1, { MAGENTA, RED }));
        EXPECT_FALSE(pl::ImagesCollide(masked, 0, 0, 0, full, -1, -1, 0)); // meets only the magenta pixel
        EXPECT_TRUE(pl::ImagesCollide(masked, 0, 0, 0, full, 0, -1, 0));
        // A handle moves the picture like a draw would.
        pl::SetImageHandle(full, 2, 0);
        EXPECT_TRUE(pl::ImagesCollide(masked, 0, 0, 0, full, 3, 0, 0));
        EXPECT_FALSE(pl::ImagesCollide(masked, 0, 0, 0, full, 1, 0, 0));
        EXPECT_FALSE(pl::ImagesCollide(masked, 0, 0, 1, full, 0, 0, 0)); // no such frame
    }

} // namespace
} // namespace pltest
