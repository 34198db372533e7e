// Painting in the in-game editor: each plane by its own button (plane 4 by R), a drag that
// paints every cell passed, plane 1 hit only where its tile is opaque, and the pointer outside
// the room painting nothing.
#include "editor_fixture.h"

#include "game/base/keys.h"

namespace roomeditor_test {
namespace {

    using Painting = EditorTest;

    struct PlaneCase {
        const char* name;
        int button; // mouse button, or 0 for the R key
        int32_t game::Cell::*field;
        int32_t game::Game::*brush;
    };

    TEST_F(Painting, EachPlaneIsPaintedByItsOwnInputAtTheCellUnderThePointer)
    {
        const PlaneCase cases[] = {
            { "plane 2, right button", 2, &game::Cell::f3, &game::Game::tabf3 },
            { "plane 3, middle button", 3, &game::Cell::f4, &game::Game::tabf4 },
            { "plane 4, R held", 0, &game::Cell::f5, &game::Game::tabf5 },
        };
        for (const PlaneCase& c : cases) {
            SCOPED_TRACE(c.name);
            const rooms::CellRecord room = sample_room(1);
            write_room(5, 0, 0, room);
            g().*c.brush = 77;
            g().cells[41].x = 24; // an object drawn shifted is still painted through its own cell
            mouse(1, middle(41));
            if (c.button != 0)
                button(2, c.button, 2);
            else
                hold(2, game::editor_keys::R, 2);
            press(6, game::keys::F4);
            run_editor();

            for (int k = 1; k <= rooms::kCells; ++k) {
                const game::Cell& now = g().cells[static_cast<size_t>(k)];
                const game::Cell& was = room[static_cast<size_t>(k)];
                EXPECT_EQ(now.*c.field, k == 41 ? 77 : was.*c.field) << "cell " << k;
                // No other plane is touched.
                EXPECT_EQ(now.f, was.f) << "cell " << k;
                for (auto other : { &game::Cell::f3, &game::Cell::f4, &game::Cell::f5 }) {
                    if (other != c.field) {
                        EXPECT_EQ(now.*other, was.*other) << "cell " << k;
                    }
                }
            }
        }
    }

    TEST_F(Painting, PlaneOneIsHitOnlyWhereItsOwnTileIsOpaque)
    {
        // Every shipped plane-1 tile is opaque all over: clear the left half of one of them.
        constexpr int holed = 150;
        const pl::Pixmap px = pl::LockImage(g().tab, holed);
        for (int v = 0; v < 48; ++v)
            for (int u = 0; u < 24; ++u)
                pl::WritePixel(px, u, v, 0x00000000u);
        pl::UnlockImage(g().tab, holed);
        rooms::CellRecord room {};
        room[20].f = 3;
        room[21].f = holed;
        write_room(5, 0, 0, room);
        g().tabf = 300;
        // Over the clear half of cell 21 first, then over its opaque half, then over cell 20.
        mouse(1, at_room(static_cast<float>(g().a[8] + 8), static_cast<float>(g().b[2] + 20)));
        button(1, 1);
        press(3, game::keys::F4);
        run_editor();
        EXPECT_EQ(g().cells[21].f, holed) << "the pointer over a clear part of the tile paints nothing";
        EXPECT_EQ(g().cells[20].f, 3);

        mouse(1, at_room(static_cast<float>(g().a[8] + 30), static_cast<float>(g().b[2] + 20)));
        mouse(3, middle(20));
        button(1, 1);
        press(5, game::keys::F4);
        run_editor();
        EXPECT_EQ(g().cells[21].f, 300);
        EXPECT_EQ(g().cells[20].f, 300);
    }

    TEST_F(Painting, ADragPaintsEveryCellPassedAndNothingBesideIt)
    {
        write_room(5, 0, 0, rooms::CellRecord {});
        g().tabf3 = 9;
        // Along row 3 from its first cell to its last, one step of 20 room pixels per pass.
        button(1, 2);
        int pass = 1;
        for (int x = 10; x <= 620; x += 20)
            mouse(pass++, at_room(static_cast<float>(x), 120.0f));
        press(pass + 1, game::keys::F4);
        run_editor();
        for (int k = 1; k <= rooms::kCells; ++k)
            EXPECT_EQ(g().cells[static_cast<size_t>(k)].f3, rooms::cellRow(k) == 3 ? 9 : 0) << "cell " << k;
    }

    TEST_F(Painting, TwoButtonsPaintTwoPlanesAndBrushesStartAtZero)
    {
        const rooms::CellRecord room = sample_room(2);
        write_room(5, 0, 0, room);
        // The tip on the corner of cells 53, 54, 66 and 67 reaches all four.
        mouse(1, corner(67));
        button(2, 2, 1);
        button(2, 3, 1);
        press(4, game::keys::F4);
        run_editor();
        for (int k = 1; k <= rooms::kCells; ++k) {
            const bool at = k == 53 || k == 54 || k == 66 || k == 67;
            EXPECT_EQ(g().cells[static_cast<size_t>(k)].f3, at ? 0 : room[static_cast<size_t>(k)].f3) << k;
            EXPECT_EQ(g().cells[static_cast<size_t>(k)].f4, at ? 0 : room[static_cast<size_t>(k)].f4) << k;
        }
    }

    TEST_F(Painting, ThePointerOutsideTheRoomPaintsNothing)
    {
        const rooms::CellRecord room = sample_room(3);
        write_room(5, 0, 0, room);
        g().tabf3 = 5;
        g().tabf5 = 5;
        mouse(1, at_room(630, 200)); // right of the room
        button(1, 2, 2);
        hold(1, game::editor_keys::R, 2);
        mouse(3, at_room(300, 390)); // below it
        press(6, game::keys::F4);
        run_editor();
        EXPECT_TRUE(same_room_fields(g().cells, room));
    }

    TEST_F(Painting, PlaneValuesOutsideTheirStripsDrawNothingAndAreNotHit)
    {
        // Cell 50 holds a value past the end (or below the start) of every strip; cell 51 holds
        // each strip's last frame, which shows.
        rooms::CellRecord room {};
        room[50].f = 432;
        room[50].f3 = 384;
        room[50].f4 = -1;
        room[50].f5 = 64;
        room[51].f = 431;
        room[51].f3 = 383;
        room[51].f4 = 383;
        room[51].f5 = 63;
        write_room(5, 0, 0, room);
        g().setka = 0;
        g().teleport_cifri = 0;
        g().tabf = 7;
        uint32_t empty = 0, shown = 0;
        mouse(2, middle(50));
        button(2, 1, 2);
        press(5, game::keys::F4);
        run_editor([&](int n) {
            if (n != 1)
                return;
            const int w = pl::GraphicsWidth();
            const std::vector<uint32_t> picture = pl::test::Presented();
            const auto at = [&](std::pair<int, int> p) { return picture[static_cast<size_t>(p.second * w + p.first)]; };
            empty = at(middle(50)) & 0xFFFFFFu;
            shown = at(middle(51)) & 0xFFFFFFu;
        });
        EXPECT_EQ(empty, 0u) << "nothing is drawn for a value outside the strip";
        EXPECT_NE(shown, 0u);
        EXPECT_EQ(g().cells[50].f, 432) << "a plane-1 value outside the strip has no shape to hit";
    }

} // namespace
} // namespace roomeditor_test
