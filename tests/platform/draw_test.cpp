// Drawing into the back buffer: placement (handle, scale, origin), blend modes, colour and
// alpha, tiling, frames of a strip, and what Flip and Cls do to the back buffer.
#include "fixture.h"
#include "platform/core.h"

#include <cmath>

namespace pltest {
namespace {

class Draw : public Layer {
protected:
    Draw() { pl::Graphics(64, 48); }
};

TEST_F(Draw, PlacementFollowsHandleScaleAndOrigin)
{
    // A 4 x 2 picture, unfiltered so the covered box is exact.
    pl::Image img = pl::LoadImage(solid("p.png", 4, 2, RED), pl::DYNAMICIMAGE);
    ASSERT_NE(img, 0);
    struct Case {
        const char* name;
        float x, y, sx, sy, hx, hy, ox, oy;
        std::vector<int> box;
    } cases[] = {
        { "plain", 10, 5, 1, 1, 0, 0, 0, 0, { 10, 5, 14, 7 } },
        { "scaled about the top left", 10, 5, 2, 3, 0, 0, 0, 0, { 10, 5, 18, 11 } },
        { "mid handle", 10, 5, 1, 1, 2, 1, 0, 0, { 8, 4, 12, 6 } },
        { "scaled about the mid handle", 10, 5, 2, 2, 2, 1, 0, 0, { 6, 3, 14, 7 } },
        { "origin added", 10, 5, 1, 1, 0, 0, 3, -2, { 13, 3, 17, 5 } },
        { "mirrored", 10, 5, -1, 1, 0, 0, 0, 0, { 6, 5, 10, 7 } },
        { "fractional, pixel centres decide", 10.4f, 5.6f, 1, 1, 0, 0, 0, 0, { 10, 6, 14, 8 } },
        { "screen game scale", 0, 0, 1.026f, 1.25f, 0, 0, 0, 0, { 0, 0, 4, 2 } },
        { "cut at the edge", -2, -1, 1, 1, 0, 0, 0, 0, { 0, 0, 2, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pl::Cls();
        pl::SetScale(c.sx, c.sy);
        pl::SetOrigin(c.ox, c.oy);
        pl::SetImageHandle(img, c.hx, c.hy);
        pl::DrawImage(img, c.x, c.y);
        EXPECT_EQ(drawnBox(), c.box);
    }
}

TEST_F(Draw, MidHandleCentresTheFrame)
{
    pl::Image img = pl::LoadImage(solid("p.png", 6, 4, RED), pl::DYNAMICIMAGE);
    pl::MidHandleImage(img);
    pl::DrawImage(img, 20, 20);
    EXPECT_EQ(drawnBox(), (std::vector<int> { 17, 18, 23, 22 }));
}

TEST_F(Draw, MaskColourAppliesAtLoadUnlessDynamic)
{
    pl::SetMaskColor(255, 0, 255);
    std::string file = png("m.png", 2, 1, { MAGENTA, RED });
    pl::Image masked = pl::LoadImage(file);
    pl::Image dynamic = pl::LoadImage(file, pl::DYNAMICIMAGE);
    // A mask colour set later changes nothing already loaded.
    pl::SetMaskColor(255, 0, 0);
    pl::DrawImage(masked, 0, 0);
    pl::DrawImage(dynamic, 0, 2);
    EXPECT_EQ(px(0, 0), BLACK);
    EXPECT_EQ(px(1, 0), RED);
    EXPECT_EQ(px(0, 2), MAGENTA);
    EXPECT_EQ(px(1, 2), RED);
    // The masked pixel is transparent in the picture itself, its colour kept.
    EXPECT_EQ(pl::ReadPixel(pl::LockImage(masked), 0, 0), 0x00FF00FFu);
    EXPECT_EQ(pl::ReadPixel(pl::LockImage(dynamic), 0, 0), MAGENTA);
    // Loaded now, red is the masked colour.
    pl::Image later = pl::LoadImage(file);
    EXPECT_EQ(pl::ReadPixel(pl::LockImage(later), 1, 0) >> 24, 0u);
}

TEST_F(Draw, MaskedBlendDrawsTexelsFromHalfAlphaOpaque)
{
    pl::Image img = pl::LoadImage(png("a.png", 3, 1, { 0x7FFF0000u, 0x80FF0000u, 0x10FF0000u }), pl::DYNAMICIMAGE);
    pl::SetBlend(pl::MASKBLEND);
    pl::SetAlpha(0.25f); // the drawing alpha does not matter to masked drawing
    pl::DrawImage(img, 0, 0);
    EXPECT_EQ(px(0, 0), BLACK);
    EXPECT_EQ(px(1, 0), RED);
    EXPECT_EQ(px(2, 0), BLACK);
}

TEST_F(Draw, SolidBlendCopiesEvenTransparentTexels)
{
    pl::Image img = pl::LoadImage(png("a.png", 2, 1, { 0x00102030u, RED }), pl::DYNAMICIMAGE);
    pl::SetBlend(pl::SOLIDBLEND);
    pl::DrawImage(img, 0, 0);
    EXPECT_EQ(px(0, 0), 0xFF102030u);
    EXPECT_EQ(px(1, 0), RED);
}

TEST_F(Draw, AlphaAndColourModulate)
{
    pl::Image white = pl::LoadImage(solid("w.png", 1, 1, WHITE), pl::DYNAMICIMAGE);
    pl::Image half = pl::LoadImage(solid("h.png", 1, 1, 0x80FFFFFFu), pl::DYNAMICIMAGE);
    auto channel = [&](int x, int shift) { return static_cast<int>((px(x, 0) >> shift) & 255u); };
    pl::SetBlend(pl::ALPHABLEND);

    pl::SetColor(255, 128, 0);
    pl::DrawImage(white, 0, 0);
    EXPECT_EQ(px(0, 0), 0xFFFF8000u);

    pl::SetColor(255, 255, 255);
    pl::SetAlpha(0.5f);
    pl::DrawImage(white, 1, 0); // over black: half of white
    EXPECT_NEAR(channel(1, 16), 128, 1);
    EXPECT_NEAR(channel(1, 0), 128, 1);

    pl::SetAlpha(1.0f);
    pl::DrawImage(half, 2, 0); // the texel's own alpha
    EXPECT_NEAR(channel(2, 8), 128, 1);

    pl::SetAlpha(0.5f);
    pl::DrawImage(half, 3, 0); // both multiply: a quarter
    EXPECT_NEAR(channel(3, 8), 64, 1);

    // Over a coloured pixel the rest of it shows through.
    pl::SetAlpha(1.0f);
    pl::SetColor(255, 0, 0);
    pl::DrawImage(white, 4, 0);
    pl::SetColor(0, 0, 255);
    pl::SetAlpha(0.5f);
    pl::DrawImage(white, 4, 0);
    EXPECT_NEAR(channel(4, 16), 128, 1);
    EXPECT_NEAR(channel(4, 0), 128, 1);

    pl::SetAlpha(0.0f);
    pl::DrawImage(white, 5, 0);
    EXPECT_EQ(px(5, 0), BLACK);
}

TEST_F(Draw, ScaledAlphaDrawingMatchesUnscaledOnEveryColumn)
{
    // A uniform picture: wherever it lands, scaled or not, filtered or not, every pixel it
    // covers must come out the same (the wide inner loops and their ends must agree).
    pl::Image img = pl::LoadImage(solid("u.png", 7, 3, 0xC0E08040u));
    pl::SetBlend(pl::ALPHABLEND);
    struct Case {
        int r, g, b;
        float alpha;
    } cases[] = { { 255, 255, 255, 1.0f }, { 200, 100, 50, 0.6f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        pl::Cls();
        pl::SetScale(1, 1);
        pl::SetColor(40, 90, 160);
        pl::SetAlpha(1);
        pl::TileImage(pl::LoadImage(solid("bg.png", 1, 1, WHITE)));
        pl::SetColor(c.r, c.g, c.b);
        pl::SetAlpha(c.alpha);
        pl::DrawImage(img, 0, 0);
        uint32_t want = px(0, 0);
        EXPECT_NE(want, 0xFF285AA0u);
        pl::SetScale(5.3f, 3.1f);
        pl::DrawImage(img, 20.2f, 10.7f);
        for (int y = 11; y < 19; ++y)
            for (int x = 21; x < 56; ++x)
                ASSERT_EQ(px(x, y), want) << x << "," << y;
    }
}

TEST_F(Draw, ColourTintsMaskedDrawing)
{
    pl::Image img = pl::LoadImage(solid("w.png", 1, 1, WHITE), pl::DYNAMICIMAGE);
    pl::SetColor(0, 255, 0);
    pl::DrawImage(img, 0, 0);
    EXPECT_EQ(px(0, 0), GREEN);
}

TEST_F(Draw, ScaledFilteredFramesDoNotBleedIntoTheirNeighbours)
{
    // A strip of two frames: red then green, each 4 x 4.
    std::vector<uint32_t> strip;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            strip.push_back(x < 4 ? RED : GREEN);
    pl::Image img = pl::LoadAnimImage(png("s.png", 8, 4, strip), 4, 4, 0, 2);
    ASSERT_EQ(pl::ImageFrames(img), 2);
    pl::SetScale(3.3f, 2.7f);
    pl::DrawImage(img, 0.3f, 0.6f, 0);
    auto box = drawnBox();
    for (int y = box[1]; y < box[3]; ++y)
        for (int x = box[0]; x < box[2]; ++x)
            ASSERT_EQ(px(x, y), RED) << x << "," << y;
}

TEST_F(Draw, FilteringSmoothsOnlyFilteredPictures)
{
    std::string file = png("e.png", 2, 1, { RED, BLUE });
    pl::Image smooth = pl::LoadImage(file);
    pl::Image crisp = pl::LoadImage(file, pl::DYNAMICIMAGE);
    pl::SetScale(4, 1);
    pl::DrawImage(smooth, 0, 0);
    pl::DrawImage(crisp, 0, 1);
    // Between the two texels the filtered copy mixes them, the dynamic one never does.
    int mixed = 0;
    for (int x = 0; x < 8; ++x) {
        uint32_t c = px(x, 0);
        mixed += c != RED && c != BLUE;
        EXPECT_TRUE(px(x, 1) == RED || px(x, 1) == BLUE) << x;
    }
    EXPECT_GT(mixed, 0);
    EXPECT_EQ(px(0, 0), RED);
    EXPECT_EQ(px(7, 0), BLUE);
    // Unscaled on whole pixels a filtered picture is exact.
    pl::SetScale(1, 1);
    pl::DrawImage(smooth, 10, 2);
    EXPECT_EQ(px(10, 2), RED);
    EXPECT_EQ(px(11, 2), BLUE);
}

TEST_F(Draw, OutOfRangeFramesAndUnknownHandlesDrawNothing)
{
    pl::Image img = pl::LoadImage(solid("p.png", 2, 2, RED));
    pl::DrawImage(img, 0, 0, 1);
    pl::DrawImage(img, 0, 0, -1);
    pl::DrawImage(0, 0, 0);
    pl::DrawImage(9999, 0, 0);
    pl::TileImage(0);
    pl::SetScale(0, 1);
    pl::DrawImage(img, 0, 0);
    EXPECT_EQ(drawnBox()[0], -1);
}

TEST_F(Draw, TileImageCoversTheDisplayFromItsAnchor)
{
    // 2 x 2 checker: red green / blue white.
    pl::Image img = pl::LoadImage(png("t.png", 2, 2, { RED, GREEN, BLUE, WHITE }), pl::DYNAMICIMAGE);
    pl::SetOrigin(1, 0);
    pl::TileImage(img, 0, 1); // one copy's top left at (1, 1)
    uint32_t pattern[2][2] = { { RED, GREEN }, { BLUE, WHITE } };
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(px(x, y), pattern[(y + 1) % 2][(x + 1) % 2]) << x << "," << y;

    // Under a scale each tile is the scaled picture.
    pl::Cls();
    pl::SetOrigin(0, 0);
    pl::SetScale(2, 3);
    pl::TileImage(img);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(px(x, y), pattern[(y / 3) % 2][(x / 2) % 2]) << x << "," << y;
}

TEST_F(Draw, BackBufferSurvivesFlipUntilCls)
{
    pl::Image img = pl::LoadImage(solid("p.png", 2, 2, RED));
    pl::DrawImage(img, 5, 5);
    pl::Flip(0);
    EXPECT_EQ(pl::test::Frame(), 1);
    std::vector<uint32_t> shown = pl::test::Presented();
    EXPECT_EQ(shown[5 * 64 + 5], RED);
    // Trail mode: the next frame draws over what is there.
    pl::DrawImage(img, 20, 5);
    pl::Flip(0);
    EXPECT_EQ(px(5, 5), RED);
    EXPECT_EQ(px(20, 5), RED);
    // What was presented stays as it was while the back buffer changes.
    pl::Cls();
    EXPECT_EQ(px(5, 5), BLACK);
    EXPECT_EQ(pl::test::Presented()[5 * 64 + 20], RED);
}

// With pixels skipped, nothing reaches the back buffer or the presented frame, and what is kept
// for later draws is made whole: a scaled text drawn while skipping shows in full afterwards.
TEST_F(Draw, SkippedPixelsWriteNothingAndSpoilNoKeptStretch)
{
    pl::Image img = pl::LoadImage(solid("p.png", 2, 2, RED));
    pl::DrawImage(img, 5, 5);
    pl::Flip(0);
    pl::test::SkipPixels(true);
    pl::Cls();
    pl::DrawImage(img, 20, 5);
    pl::SetScale(3.0f, 3.0f);
    pl::DrawText("Wq", 0, 20);
    pl::Flip(0);
    EXPECT_EQ(px(5, 5), RED) << "no Cls";
    EXPECT_EQ(px(20, 5), BLACK);
    EXPECT_EQ(drawnBox(), (std::vector<int> { 5, 5, 7, 7 }));
    EXPECT_EQ(pl::test::Presented()[5 * 64 + 20], BLACK);

    pl::test::SkipPixels(false);
    pl::Cls();
    pl::DrawText("Wq", 0, 20);
    const std::vector<uint32_t> kept = pl::test::BackBuffer();
    pl::core::stretchedTextKept = false;
    pl::Cls();
    pl::DrawText("Wq", 0, 20);
    pl::core::stretchedTextKept = true;
    EXPECT_EQ(pl::test::BackBuffer(), kept);
    EXPECT_NE(drawnBox(), (std::vector<int> { -1, -1, -1, -1 }));
}

TEST_F(Draw, WrittenPixelsShowInLaterDraws)
{
    pl::Image img = pl::LoadImage(solid("p.png", 2, 2, RED), pl::DYNAMICIMAGE);
    pl::DrawImage(img, 0, 0);
    pl::Pixmap lock = pl::LockImage(img);
    EXPECT_EQ(pl::LockImage(img), lock);
    pl::WritePixel(lock, 1, 1, BLUE);
    pl::UnlockImage(img);
    pl::SetScale(2, 2);
    pl::DrawImage(img, 10, 0);
    EXPECT_EQ(px(10, 0), RED);
    EXPECT_EQ(px(12, 2), BLUE);
    EXPECT_EQ(px(13, 3), BLUE);
    // Also in a filtered picture, whose smoothing mixes premultiplied pixels.
    pl::Image soft = pl::LoadImage(solid("q.png", 2, 2, RED));
    pl::DrawImage(soft, 20, 0);
    pl::WritePixel(pl::LockImage(soft), 0, 0, GREEN);
    pl::SetScale(1, 1);
    pl::DrawImage(soft, 30, 0);
    EXPECT_EQ(px(30, 0), GREEN);
}

TEST_F(Draw, GraphicsResetsTheDrawingStateAndKeepsPictures)
{
    pl::Image img = pl::LoadImage(solid("p.png", 2, 2, RED));
    pl::SetColor(1, 2, 3);
    pl::SetAlpha(0.5f);
    pl::SetScale(2, 2);
    pl::SetOrigin(4, 4);
    pl::SetBlend(pl::ALPHABLEND);
    pl::Graphics(32, 24);
    int r, g, b;
    float a, b1, b2;
    pl::GetColor(r, g, b);
    EXPECT_EQ((std::vector<int> { r, g, b }), (std::vector<int> { 255, 255, 255 }));
    EXPECT_EQ(pl::GetAlpha(), 1.0f);
    pl::GetScale(a, b1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b1, 1.0f);
    pl::GetOrigin(a, b2);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b2, 0.0f);
    EXPECT_EQ(pl::GetBlend(), pl::MASKBLEND);
    EXPECT_EQ(pl::GraphicsWidth(), 32);
    EXPECT_EQ(pl::GraphicsHeight(), 24);
    pl::DrawImage(img, 0, 0);
    EXPECT_EQ(px(1, 1), RED);
}

TEST_F(Draw, TextIsDrawnInTheColourAtItsTopLeft)
{
    pl::Graphics(200, 60);
    pl::SetColor(0, 255, 0);
    pl::SetOrigin(10, 0);
    pl::DrawText("Wq", 5, 20);
    auto box = drawnBox();
    ASSERT_NE(box[0], -1);
    EXPECT_GE(box[0], 15);
    EXPECT_GE(box[1], 20);
    EXPECT_LE(box[2], 15 + pl::TextWidth("Wq"));
    EXPECT_LE(box[3], 20 + pl::TextHeight("Wq"));
    for (int y = box[1]; y < box[3]; ++y)
        for (int x = box[0]; x < box[2]; ++x)
            EXPECT_EQ(px(x, y) & 0xFF00FFu, 0u);

    // Scaled text is larger by the scale.
    pl::Cls();
    pl::SetOrigin(0, 0);
    pl::SetScale(2, 2);
    pl::DrawText("Wq", 0, 0);
    auto big = drawnBox();
    EXPECT_NEAR(big[2] - big[0], 2 * (box[2] - box[0]), 3);
    EXPECT_NEAR(big[3] - big[1], 2 * (box[3] - box[1]), 3);
}

    // A scaled text is smoothed once and then copied from that stretch: every draw gives the pixels
    // of smoothing it anew, in any colour, alpha, blend and place, also where the edges cut it and
    // after the scale changed.
    TEST_F(Draw, ScaledTextFromItsKeptStretchMatchesSmoothingItAnew)
    {
        struct Case {
            float sx, sy;
            int blend, r, g, b;
            float alpha, x, y;
        } cases[] = {
            { 3.078f, 3.75f, pl::ALPHABLEND, 0, 102, 204, 1.0f, 20, 20 },
            { 3.078f, 3.75f, pl::ALPHABLEND, 35, 35, 35, 0.5f, -7, -5 },
            { 2.5f, 3.75f, pl::ALPHABLEND, 255, 255, 255, 1.0f, 4, 8 }, // the same raster, narrower
            { 1.026f, 1.25f, pl::MASKBLEND, 255, 255, 255, 1.0f, 10.4f, 3.6f },
            { 2.0f, 2.0f, pl::SOLIDBLEND, 200, 10, 10, 1.0f, 150, 40 },
        };
        pl::Pixmap backdrop = pl::CreatePixmap(220, 90);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 220; ++x)
                pl::WritePixel(backdrop, x, y, 0xFF000000u | static_cast<uint32_t>(x * 0x010203 + y * 0x030100));
        pl::Graphics(220, 90);
        pl::DrawPixmap(backdrop, 0, 0);
        const std::vector<uint32_t> plain = pl::test::BackBuffer();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.sx) + " x " + std::to_string(c.sy) + ", blend " + std::to_string(c.blend));
            std::vector<uint32_t> shown[2];
            for (int kept = 0; kept < 2; ++kept) {
                pl::core::stretchedTextKept = kept == 1;
                pl::Graphics(220, 90);
                pl::DrawPixmap(backdrop, 0, 0);
                pl::SetBlend(c.blend);
                pl::SetColor(c.r, c.g, c.b);
                pl::SetAlpha(c.alpha);
                pl::SetScale(c.sx, c.sy);
                pl::DrawText("New Episode 42", c.x, c.y);
                pl::DrawText("New Episode 42", c.x + 3, c.y + 3);
                shown[kept] = pl::test::BackBuffer();
            }
            size_t differ = 0, drawn = 0;
            for (size_t i = 0; i < shown[0].size(); ++i) {
                differ += shown[0][i] != shown[1][i];
                drawn += shown[1][i] != plain[i];
            }
            EXPECT_EQ(differ, 0u);
            EXPECT_GT(drawn, 100u);
        }
        pl::core::stretchedTextKept = true;
    }

// A room's cells are drawn at the same places every frame; their filtered pictures are then
// blended from kept scaled copies. Every frame must give the pixels of scaling them anew: in
// any colour and alpha, where the edges cut them, for frames of a strip that share their pixels,
// for a moving sprite, and after a picture is written (once kept, and again later).
TEST_F(Draw, KeptScaledPicturesDrawWhatScalingAnewDraws)
{
    auto texel = [](int x, int y) {
        uint32_t a = (x * 7 + y * 3) % 5 == 0 ? 0u : (x + y) % 3 == 0 ? 0x80u : 0xFFu;
        return (a << 24) | (static_cast<uint32_t>((x * 29 + 40) & 255) << 16)
            | (static_cast<uint32_t>((y * 37 + 20) & 255) << 8) | 0x60u;
    };
    std::vector<uint32_t> strip, single;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 18; ++x) {
            strip.push_back(texel(x % 9, y)); // two frames with the same pixels
            if (x < 9)
                single.push_back(texel(8 - x, y));
        }
    pl::Image cells = pl::LoadAnimImage(png("cells.png", 18, 7, strip), 9, 7, 0, 2);
    pl::Image sprite = pl::LoadImage(png("sprite.png", 9, 7, single));
    pl::Pixmap backdrop = pl::CreatePixmap(96, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            pl::WritePixel(backdrop, x, y, 0xFF000000u | static_cast<uint32_t>(x * 0x020301 + y * 0x010203));
    pl::Graphics(96, 64);
    auto scene = [&](int frame) {
        pl::SetBlend(pl::ALPHABLEND);
        pl::SetColor(255, 255, 255);
        pl::SetAlpha(1.0f);
        pl::DrawPixmap(backdrop, 0, 0);
        pl::SetScale(1.3f, 1.7f);
        for (int k = 0; k < 14; ++k)
            pl::DrawImage(
                cells, 3.4f + static_cast<float>(k % 7) * 11.7f, 2.2f + static_cast<float>(k / 7) * 11.9f, k % 2);
        pl::DrawImage(cells, 88.6f, 55.3f, 0); // cut by the right and bottom edges
        pl::DrawImage(cells, -4.5f, 30.1f, 1); // cut by the left edge
        pl::DrawImage(sprite, static_cast<float>(frame) * 1.7f, 40.0f);
        pl::SetColor(200, 120, 60);
        pl::SetAlpha(0.6f);
        pl::DrawImage(cells, 30.7f, 30.9f, 0);
        pl::DrawImage(sprite, 60.2f, 33.4f);
    };
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 3 || frame == 5)
            pl::WritePixel(pl::LockImage(cells, 1), frame, 3, frame == 3 ? 0x80FF2000u : 0xFF20FF00u);
        std::vector<uint32_t> shown[2];
        for (int kept = 0; kept < 2; ++kept) {
            pl::core::scaledPicturesKept = kept == 1;
            scene(frame);
            shown[kept] = pl::test::BackBuffer();
        }
        size_t differ = 0;
        for (size_t i = 0; i < shown[0].size(); ++i)
            differ += shown[0][i] != shown[1][i];
        EXPECT_EQ(differ, 0u);
        pl::Flip(0);
    }
    pl::core::scaledPicturesKept = true;
    EXPECT_GT(pl::core::scaledPictureStore().pictures, 0u);
}

// The kept copies stay within their budget: pictures beyond it are scaled anew at every draw,
// and copies not drawn lately make room for new ones; the pixels are those of scaling anew.
TEST_F(Draw, KeptScaledPicturesStayWithinTheirBudget)
{
    constexpr int kPictures = 60, kSide = 48;
    std::vector<pl::Image> pictures;
    for (int i = 0; i < kPictures; ++i) {
        pl::Pixmap p = pl::CreatePixmap(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pl::WritePixel(p, x, y,
                    ((x + y + i) % 4 == 0 ? 0x40000000u : 0xFF000000u)
                        | static_cast<uint32_t>(i * 0x030507 + x * 0x0201));
        pictures.push_back(pl::LoadImageFromPixmap(p, pl::FILTEREDIMAGE));
        pl::FreePixmap(p);
    }
    pl::Graphics(640, 480);
    // Half the pictures for a few frames, then the other half: each copy is up to 240 by 240 pixels,
    // so either half alone is more than the store holds.
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<uint32_t> shown[2];
        for (int kept = 0; kept < 2; ++kept) {
            pl::core::scaledPicturesKept = kept == 1;
            pl::Cls();
            pl::SetBlend(pl::ALPHABLEND);
            pl::SetScale(5.0f, 5.0f);
            for (int k = 0; k < kPictures / 2; ++k)
                pl::DrawImage(pictures[static_cast<size_t>(k + (frame < 5 ? 0 : kPictures / 2))],
                    static_cast<float>(k % 6) * 100.3f, static_cast<float>(k / 6) * 90.6f);
            shown[kept] = pl::test::BackBuffer();
        }
        EXPECT_TRUE(shown[0] == shown[1]);
        EXPECT_LE(pl::core::scaledPictureStore().bytes, pl::core::kScaledPictureBudget);
        pl::Flip(0);
    }
    pl::core::scaledPicturesKept = true;
    EXPECT_GT(pl::core::scaledPictureStore().pictures, 0u);
}

TEST_F(Draw, DrawPixmapIgnoresOriginAndScale)
{
    pl::Pixmap p = pl::CreatePixmap(2, 2);
    for (int i = 0; i < 4; ++i)
        pl::WritePixel(p, i % 2, i / 2, BLUE);
    pl::SetOrigin(10, 10);
    pl::SetScale(3, 3);
    pl::DrawPixmap(p, 1, 1);
    EXPECT_EQ(drawnBox(), (std::vector<int> { 1, 1, 3, 3 }));
}

TEST_F(Draw, RecordedDrawsKeepTheirState)
{
    pl::Image img = pl::LoadImage(solid("p.png", 2, 2, RED));
    pl::DrawImage(img, 1, 1); // not recorded yet
    pl::test::RecordDraws(true);
    pl::SetScale(1.5f, 2);
    pl::SetOrigin(3, 4);
    pl::DrawImage(img, 7, 8, 0);
    pl::DrawText("hi", 1, 2);
    auto d = pl::test::Draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].kind, pl::test::DrawCall::Image);
    EXPECT_EQ(d[0].handle, img);
    EXPECT_EQ(d[0].x, 7.0f);
    EXPECT_EQ(d[0].scaleX, 1.5f);
    EXPECT_EQ(d[0].originY, 4.0f);
    EXPECT_EQ(d[1].text, "hi");
}

} // namespace
} // namespace pltest
