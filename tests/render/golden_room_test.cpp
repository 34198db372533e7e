// One fixed room drawn headless with the game's own pictures, compared with the stored
// picture. When the art or the drawing changes on purpose, run with QV_UPDATE_GOLDEN=1 to
// store the new picture, and look at it before committing it.
#include "render_fixture.h"

#include "game/render/render_steps.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace render_test {
namespace {

    namespace fs = std::filesystem;

    // A room of level-like content: background above a floor, items (one chip and one weapon
    // item taken), a teleporter, a checkpoint with its marker, platforms, a walker over the
    // marker's pass, a gun with its shot in flight, a hazard, a foreground ceiling, patrol
    // markers and falling snow.
    void fixedRoom(game::Game& g)
    {
        plainRoom(g);
        for (int k = 1; k <= rooms::kCells; ++k) {
            Cell& c = g.cells[k];
            c.f = rooms::cellRow(k) <= 6 ? 128 + (k * 7) % 300 : (k * 3) % 128;
            c.f5 = rooms::cellRow(k) == 1 ? 20 : 0;
            c.snow_x = (k * 61) % 640;
            c.snow_y = (k * 37) % 432;
        }
        g.cells[60].f3 = 7;
        g.cells[60].zatichka2 = 1;
        g.cells[61].f3 = 8;
        g.cells[62].f3 = 6;
        g.cells[62].zatichka = 1;
        g.cells[70].f3 = 1;
        g.cells[74].f3 = 9;
        for (int k : { 44, 45, 46 })
            g.cells[k].f3 = 260;
        g.cells[80].f4 = 5;
        g.cells[80].x = 10;
        g.cells[80].poison = -10;
        g.cells[84].f4 = 46;
        g.cells[84].px = 300;
        g.cells[84].py = 250;
        g.cells[84].pf = 3;
        g.cells[87].f4 = 82;
        g.cells[79].f5 = 1;
        g.cells[82].f5 = 2;
        g.old_level_X = g.level_x;
        g.old_level_Y = g.level_y;
        g.xkr = 384; // the checkpoint of cell 74
        g.ykr = 240 - 36;
    }

    bool differs(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift : { 0, 8, 16, 24 })
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
                return true;
        return false;
    }

    TEST(GoldenRoom, MatchesTheStoredPicture)
    {
        const fs::path art = testing_support::runDir();
        if (!fs::exists(art / "PLAN1.png") || !fs::exists(art / "PLAN4.png"))
            GTEST_SKIP() << "the generated pictures are not in " << art << " (build the artdata target)";

        pl::Init(pl::Backend::Headless);
        pl::Graphics(640, 480, 0, 60, 0);
        auto game = std::make_unique<game::Game>();
        game::Game& g = *game;
        g.zoom = 1.026f;
        g.zoom2 = 1.25f;
        pl::SetScale(g.zoom, g.zoom2);
        pl::SetBlend(pl::ALPHABLEND);
        ASSERT_TRUE(loadStrips(g, art)) << "a picture strip in " << art << " did not load";
        fixedRoom(g);

        pl::Cls();
        game::draw_room(g);
        game::draw_foreground(g);
        const pl::Pixmap shown = pl::GrabPixmap(0, 0, 640, 480);
        ASSERT_NE(shown, 0);

        const fs::path golden = testing_support::sourceDir() / "tests/render/golden/room.png";
        const char* update = std::getenv("QV_UPDATE_GOLDEN");
        if (update && std::strcmp(update, "1") == 0) {
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(pl::SavePixmapPNG(shown, golden.string()));
            GTEST_SKIP() << "stored a new " << golden;
        }
        const pl::Pixmap stored = pl::LoadPixmapPNG(golden.string());
        ASSERT_NE(stored, 0) << "no stored picture " << golden << "; run with QV_UPDATE_GOLDEN=1 to make it";
        ASSERT_EQ(pl::PixmapWidth(stored), 640);
        ASSERT_EQ(pl::PixmapHeight(stored), 480);

        // Smoothing of scaled pictures may round a little differently from build to build.
        constexpr int tolerance = 8;
        constexpr int allowed = 64; // a thin edge here and there, never a picture moved by a pixel
        int off = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (differs(pl::ReadPixel(shown, x, y), pl::ReadPixel(stored, x, y), tolerance) && off++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (off > allowed) {
            const fs::path actual = fs::path(::testing::TempDir()) / "golden_room_actual.png";
            pl::SavePixmapPNG(shown, actual.string());
            ADD_FAILURE() << off << " pixels differ from " << golden << " (first at " << firstX << ", " << firstY
                          << "); this drawing is in " << actual;
        }
    }

} // namespace
} // namespace render_test
