// Entering a room: the per-room reset, the parking of shots and explosions, and the five rules
// of the room-entry set-up.
#include "rooms_fixture.h"

namespace rooms_test {
namespace {

    class RoomEntry : public RoomsTest {
    protected:
        void SetUp() override { set_cell_origins(); }
        void enter()
        {
            g.new_xy = 1;
            game::room_step(g);
            ASSERT_EQ(g.new_xy, 2);
            game::room_entry_setup(g);
            ASSERT_EQ(g.new_xy, 3);
        }
    };

    TEST_F(RoomEntry, WalkersAndFlyersTurnTowardTheHero)
    {
        struct Case {
            int f4, cell, offset, xpos, want;
        };
        // Cell 20 is column 7 of row 2: its object's left edge is 288 plus its offset.
        const Case cases[] = {
            { 5, 20, 0, 100, 1 }, // hero to the left: faces left
            { 5, 20, 0, 400, 25 }, // to the right: faces right
            { 5, 20, 0, 288, 5 }, // exactly at the edge: unchanged
            { 26, 20, 0, 400, 25 }, // 26 counts as a walker on entry
            { 26, 20, 0, 100, 1 },
            { 26, 20, 0, 288, 26 },
            { 25, 20, 0, 100, 1 },
            { 27, 20, 0, 100, 28 }, // flyer moving right, hero left: swapped
            { 27, 20, 0, 400, 27 }, // already facing him
            { 28, 20, 0, 400, 27 },
            { 28, 20, 0, 100, 28 },
            { 28, 20, 0, 288, 28 },
            { 55, 20, 0, 100, 55 }, // walkers of families 2 and 3 turn by their own rules
            { 119, 20, 0, 400, 119 },
            { 29, 20, 0, 100, 32 }, // cycling traps start at their safe picture
            { 31, 20, 0, 100, 32 },
            { 33, 20, 0, 100, 33 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE("plane 3 value " + std::to_string(c.f4) + " hero at " + std::to_string(c.xpos));
            g.cells[c.cell].f4 = c.f4;
            g.xpos = c.xpos;
            enter();
            EXPECT_EQ(g.cells[c.cell].f4, c.want);
        }
    }

    TEST_F(RoomEntry, FirstEntryOfARunSeesEveryObjectAtXZero)
    {
        g.a = {};
        g.cells[60].f4 = 3;
        g.cells[61].f4 = 28;
        g.xpos = 500;
        enter();
        EXPECT_EQ(g.cells[60].f4, 25);
        EXPECT_EQ(g.cells[61].f4, 27);
    }

    TEST_F(RoomEntry, Level3Room1_6OffsetsTwoObjects)
    {
        g.l = 3;
        g.level_x = 1;
        g.level_y = 6;
        // Cell 74 is column 9 (x 384); with 96 more its object edge is 480.
        g.cells[74].f4 = 10;
        g.cells[75].f4 = 10;
        g.xpos = 450;
        enter();
        EXPECT_EQ(g.cells[74].x, 96);
        EXPECT_EQ(g.cells[75].x, 96);
        EXPECT_EQ(g.cells[73].x, 0);
        EXPECT_EQ(g.cells[74].f4, 1); // 450 < 480
        EXPECT_EQ(g.cells[75].f4, 1); // 450 < 528
        g.level_y = 5;
        enter();
        EXPECT_EQ(g.cells[74].x, 0);
    }

    TEST_F(RoomEntry, ItemsTimersAndTheCellsMovableState)
    {
        for (int k = 1; k <= rooms::kCells; ++k) {
            rooms::Cell& c = g.cells[k];
            c.f4_time2 = k * 3;
            c.f3_time = -1;
            c.x = 7;
            c.y = 8;
            c.px = 9;
            c.py = 10;
            c.px_go = 11;
            c.pf = 12;
            c.f4_fire = 13;
            c.poison = -10;
            c.snow_x = 14;
        }
        g.cells[1].f3 = 5;
        g.cells[2].f3 = 6;
        g.cells[3].f3 = 7;
        g.time = 50;
        enter();
        EXPECT_EQ(g.cells[1].f3, 6);
        EXPECT_EQ(g.cells[2].f3, 6);
        EXPECT_EQ(g.cells[3].f3, 7);
        EXPECT_EQ(g.time, 0);
        for (int k = 1; k <= rooms::kCells; ++k) {
            const rooms::Cell& c = g.cells[k];
            ASSERT_EQ(c.f3_time, k * 3);
            ASSERT_EQ(c.x, 0);
            ASSERT_EQ(c.y, 0);
            ASSERT_EQ(c.px, 1700);
            ASSERT_EQ(c.f4_fire, 0);
            // Carried over from the room left under the same cell number.
            ASSERT_EQ(c.py, 10);
            ASSERT_EQ(c.px_go, 11);
            ASSERT_EQ(c.pf, 12);
            ASSERT_EQ(c.poison, -10);
            ASSERT_EQ(c.snow_x, 14);
        }
    }

    TEST_F(RoomEntry, ParkingOfShotsAndExplosions)
    {
        for (int j = 1; j <= 5; ++j) {
            g.pula[j].go = j;
            g.pula[j].y = 100;
        }
        for (int k = 0; k <= 30; ++k) {
            g.booms[k].boom = 3;
            g.booms[k].frame = 4;
        }
        // Without new_xy2 (the level start, the in-game editor) nothing is parked.
        enter();
        EXPECT_EQ(g.pula[1].y, 100);
        EXPECT_EQ(g.booms[5].boom, 3);
        g.new_xy2 = 1;
        enter();
        EXPECT_EQ(g.new_xy2, 0);
        for (int j = 1; j <= 5; ++j) {
            EXPECT_EQ(g.pula[j].y, -1700);
            EXPECT_EQ(g.pula[j].go, j);
        }
        EXPECT_EQ(g.booms[0].boom, 3);
        for (int k = 1; k <= 20; ++k) {
            EXPECT_EQ(g.booms[k].boom, 0);
            EXPECT_EQ(g.booms[k].frame, 0);
        }
        for (int k = 21; k <= 30; ++k)
            EXPECT_EQ(g.booms[k].boom, 3);
    }

    TEST_F(RoomEntry, MissingRoomFileEntersTheOldCellsAsTheNewRoom)
    {
        // Leaving into a room without a file: same planes, walkers turned to the hero's new place.
        g.l = 2;
        g.level_x = 0;
        g.level_y = 0;
        write_room(2, 0, 0, [](int k, rooms::Cell& c) {
            c.f = 100 + k;
            c.f4 = k == 20 ? 5 : 0;
        });
        g.Load = 1;
        g.new_xy = 1;
        g.xpos = 100;
        frame();
        EXPECT_EQ(g.cells[20].f4, 1);
        g.xpos = 600;
        pl::test::RecordDraws(true);
        frame();
        EXPECT_EQ(g.level_x, 1);
        EXPECT_EQ(g.xpos, -16);
        EXPECT_EQ(g.cells[1].f, 101);
        EXPECT_EQ(g.cells[20].f4, 1); // -16 < 288
        EXPECT_EQ(texts_drawn("net faila", 336, 450), 1);
    }

} // namespace
} // namespace rooms_test
