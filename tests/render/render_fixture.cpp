/*
 * Builds the made-up picture strips the room drawing tests use and the state each test starts
 * from. The suite set-up writes one flat-coloured PNG per strip into a temporary directory, and
 * each test's SetUp starts a fresh headless display, sets the scale pair and blending, loads those
 * strips into the game through loadStrips, and resets the room with plainRoom. stripColour gives
 * every frame a colour a test can compare with a read pixel, while transparentFrame says which
 * frames are painted in the mask colour instead.
 */
#include "render_fixture.h"

#include "game/render/render_steps.h"

#include <string>
#include <unistd.h>

namespace render_test {

namespace {
    // Matches the mask colour that loadStrips sets before loading, so frames painted in it draw as
    // transparent.
    constexpr uint32_t kMagenta = 0xffff00ff;
    const char* const kFileNames[StripCount]
        = { "PLAN1.png", "PLAN2.png", "PLAN3.png", "PLAN4.png", "nogi_pulya.png", "kssave.png", "flake.png" };
}

bool transparentFrame(Strip strip, int frame)
{
    // Only frame 0 of planes 2 to 4 and of the shot strip is transparent; frame 0 of plane 1, the
    // marker and the flake is opaque.
    return frame == 0 && (strip == Plan2 || strip == Plan3 || strip == Plan4 || strip == Shots);
}

uint32_t stripColour(Strip strip, int frame)
{
    if (transparentFrame(strip, frame))
        return kMagenta;
    // Red tells the strip, green and blue the frame: no two frames alike, red never 255.
    const uint32_t r = 20 + 30 * static_cast<uint32_t>(strip);
    const uint32_t gr = static_cast<uint32_t>(frame) & 0xff;
    const uint32_t b = 40 + 50 * (static_cast<uint32_t>(frame) >> 8);
    return 0xff000000u | (r << 16) | (gr << 8) | b;
}

void writeTestStrips(const std::filesystem::path& dir)
{
    for (int s = 0; s < StripCount; ++s) {
        const Strip strip = static_cast<Strip>(s);
        // Frames laid out in rows of at most 24, as a strip may be cut left to right, then down.
        const int across = std::min(kFrames[s], 24);
        // Rounds the row count up, so a short last row still gets its own row.
        const int down = (kFrames[s] + across - 1) / across;
        const pl::Pixmap p = pl::CreatePixmap(across * rooms::kCellSize, down * rooms::kCellSize);
        for (int f = 0; f < kFrames[s]; ++f) {
            const int x0 = (f % across) * rooms::kCellSize, y0 = (f / across) * rooms::kCellSize;
            for (int y = 0; y < rooms::kCellSize; ++y)
                for (int x = 0; x < rooms::kCellSize; ++x)
                    pl::WritePixel(p, x0 + x, y0 + y, stripColour(strip, f));
        }
        pl::SavePixmapPNG(p, (dir / kFileNames[s]).string());
        pl::FreePixmap(p);
    }
}

bool loadStrips(game::Game& g, const std::filesystem::path& dir)
{
    auto path = [&](const char* name) { return (dir / name).string(); };
    constexpr int size = rooms::kCellSize;
    // The mask has to be set before the loads for magenta to be treated as transparent in them;
    // only plane 1 is loaded with the dynamic flag.
    pl::SetMaskColor(255, 0, 255);
    g.kre = pl::LoadImage(path("kssave.png"));
    g.nogi_pulya = pl::LoadAnimImage(path("nogi_pulya.png"), size, size, 0, 24);
    g.tab = pl::LoadAnimImage(path("PLAN1.png"), size, size, 0, 432, pl::DYNAMICIMAGE);
    g.tab3 = pl::LoadAnimImage(path("PLAN2.png"), size, size, 0, 384);
    g.tab4 = pl::LoadAnimImage(path("PLAN3.png"), size, size, 0, 384);
    g.tab5 = pl::LoadAnimImage(path("PLAN4.png"), size, size, 0, 64);
    g.flake = pl::LoadImage(path("flake.png"));
    // A handle of 0 means that load failed, so any missing strip makes the result false.
    return g.kre && g.nogi_pulya && g.tab && g.tab3 && g.tab4 && g.tab5 && g.flake;
}

void plainRoom(game::Game& g)
{
    // Index 0 of a and b is left alone; columns 1 to 14 start at 0, 48, … 624, and rows 1 to 9 at
    // 0 … 384.
    for (int c = 1; c <= 14; ++c)
        g.a[c] = (c - 1) * rooms::kCellSize;
    for (int r = 1; r <= 9; ++r)
        g.b[r] = (r - 1) * rooms::kCellSize;
    for (int k = 1; k <= rooms::kCells; ++k) {
        // Position 1700 puts every shot well outside the 640×480 display, and -48 keeps each flake
        // one cell above and left of the room.
        g.cells[k].px = 1700;
        g.cells[k].py = 1700;
        g.cells[k].snow_x = -48;
        g.cells[k].snow_y = -48;
    }
    // The respawn room (9, 9) differs from the current one (3, 4), so the checkpoint marker is not
    // drawn unless a test moves it.
    g.level_x = 3;
    g.level_y = 4;
    g.old_level_X = 9;
    g.old_level_Y = 9;
}

std::filesystem::path RenderTest::stripDir;

void RenderTest::SetUpTestSuite()
{
    pl::Init(pl::Backend::Headless);
    // The process id in the name keeps test processes running side by side from sharing one
    // directory.
    stripDir = std::filesystem::temp_directory_path() / ("qv-render-strips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(stripDir);
    writeTestStrips(stripDir);
}

void RenderTest::TearDownTestSuite()
{
    std::error_code ec;
    // The error_code overload makes a failed removal end quietly instead of throwing.
    std::filesystem::remove_all(stripDir, ec);
}

void RenderTest::SetUp()
{
    pl::Init(pl::Backend::Headless);
    pl::Graphics(640, 480, 0, 60, 0);
    // Start-up's drawing state: the scale pair of screen mode 0 and alpha blending.
    g.zoom = 1.026f;
    g.zoom2 = 1.25f;
    pl::SetScale(g.zoom, g.zoom2);
    pl::SetBlend(pl::ALPHABLEND);
    ASSERT_TRUE(loadStrips(g, stripDir));
    plainRoom(g);
}

// Turns recording off, so a test that switched it on does not leave it on for the next test.
void RenderTest::TearDown() { pl::test::RecordDraws(false); }

std::vector<pl::test::DrawCall> RenderTest::recordRoom(bool foreground)
{
    pl::test::RecordDraws(true);
    game::draw_room(g);
    if (foreground)
        game::draw_foreground(g);
    std::vector<pl::test::DrawCall> draws = pl::test::Draws();
    pl::test::RecordDraws(false);
    return draws;
}

uint32_t RenderTest::pixelAfterDrawing(int32_t x, int32_t y)
{
    // At scale 1, room coordinates equal back-buffer pixels; this also changes g.zoom and g.zoom2
    // for the rest of the test.
    g.zoom = g.zoom2 = 1.0f;
    pl::SetScale(1.0f, 1.0f);
    pl::Cls();
    game::draw_room(g);
    game::draw_foreground(g);
    return pl::test::BackPixel(x, y);
}

} // namespace render_test
