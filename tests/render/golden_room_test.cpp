// One fixed room drawn headless with the game's own pictures over several frames, compared with
// the stored frames exactly. When the art or the drawing changes on purpose, run with
// QV_UPDATE_GOLDEN=1 to store the new frames, and look at them before committing them.
#include "render_fixture.h"

#include "game/render/render_steps.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

    // Between frames the walker steps on, the gun's shot flies and every snowflake drifts down
    // and to the side, as in play; the rest of the room stands still.
    void nextFrame(game::Game& g)
    {
        g.cells[80].x += 3;
        g.cells[84].px += 7;
        g.cells[84].py -= 2;
        for (int k = 1; k <= rooms::kCells; ++k) {
            g.cells[k].snow_x += 1;
            g.cells[k].snow_y += 3;
        }
    }

    constexpr int kFrames = 4;

    // Several frames of the room as play draws them one after another (the still cells from
    // the second frame on come from their kept scaled copies, the moving pictures are scaled
    // anew), side by side in one picture, compared with the stored one pixel for pixel.
    TEST(GoldenRoom, FramesMatchTheStoredPictureExactly)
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

        const pl::Pixmap shown = pl::CreatePixmap(640 * kFrames, 480);
        ASSERT_NE(shown, 0);
        for (int frame = 0; frame < kFrames; ++frame) {
            pl::Cls();
            game::draw_room(g);
            game::draw_foreground(g);
            pl::Flip(0);
            const std::vector<uint32_t> back = pl::test::BackBuffer();
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    pl::WritePixel(shown, frame * 640 + x, y, back[static_cast<size_t>(y) * 640 + x]);
            nextFrame(g);
        }

        const fs::path golden = testing_support::sourceDir() / "tests/render/golden/room.png";
        const char* update = std::getenv("QV_UPDATE_GOLDEN");
        if (update && std::strcmp(update, "1") == 0) {
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(pl::SavePixmapPNG(shown, golden.string()));
            GTEST_SKIP() << "stored a new " << golden;
        }
        const pl::Pixmap stored = pl::LoadPixmapPNG(golden.string());
        ASSERT_NE(stored, 0) << "no stored picture " << golden << "; run with QV_UPDATE_GOLDEN=1 to make it";
        ASSERT_EQ(pl::PixmapWidth(stored), 640 * kFrames);
        ASSERT_EQ(pl::PixmapHeight(stored), 480);

        int off = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640 * kFrames; ++x)
                if (pl::ReadPixel(shown, x, y) != pl::ReadPixel(stored, x, y) && off++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (off > 0) {
            const fs::path actual = fs::path(::testing::TempDir()) / "golden_room_actual.png";
            pl::SavePixmapPNG(shown, actual.string());
            ADD_FAILURE() << off << " pixels differ from " << golden << " (first in frame " << firstX / 640 << " at "
                          << firstX % 640 << ", " << firstY << "); these frames are in " << actual;
        }
    }

} // namespace
} // namespace render_test
