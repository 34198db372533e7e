// The pass as a whole: the gather and the two write-backs, the constants and cell origins, the
// loop position, and a long run over a busy room that must leave plane 1, t_y1 and t_y2 alone.
#include "common/cell_gather.h"
#include "game/rooms/object_kinds.h"
#include "room_builder.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using cells_test::Room;

namespace {

// Gives every field of cell k its own value, so a field copied into the wrong place shows.
void fillDistinct(rooms::Cell& c, int base)
{
    // The fields get base, base + 1, and so on in this order: for cell 37 with base 1000, f is
    // 1000, f3 is 1001 and ppx, the 23rd field, is 1022.
    int32_t* fields[] = { &c.f, &c.f3, &c.f4, &c.t_y1, &c.t_y2, &c.f5, &c.xs, &c.f4_time2, &c.zatichka, &c.zatichka2,
        &c.zatichka3, &c.f3_time, &c.x, &c.y, &c.px, &c.py, &c.px_go, &c.pf, &c.f4_fire, &c.poison, &c.snow_x,
        &c.snow_y, &c.ppx };
    int n = 0;
    for (int32_t* f : fields)
        *f = base + n++;
}

} // namespace

// gatherCell must copy each cell field into its own local, with plane 3 (f4) going into both i4b
// and i7; the distinct values show any field landing in the wrong local.
TEST(CellGather, CopiesEveryFieldAndPlaneThreeTwice)
{
    // The braces zero every cell, so only cell 37 holds nonzero values.
    rooms::CellRecord cells {};
    fillDistinct(cells[37], 1000);
    rooms::WorkingCopy w;
    rooms::gatherCell(cells, 37, w);
    const rooms::Cell& c = cells[37];
    EXPECT_EQ(w.i3, c.f);
    EXPECT_EQ(w.i4, c.f3);
    EXPECT_EQ(w.i4a, c.f3_time);
    EXPECT_EQ(w.i4b, c.f4);
    EXPECT_EQ(w.i7, c.f4);
    EXPECT_EQ(w.i4c, c.t_y1);
    EXPECT_EQ(w.i4d, c.t_y2);
    EXPECT_EQ(w.i5, c.zatichka);
    EXPECT_EQ(w.i5a, c.zatichka2);
    EXPECT_EQ(w.i20, c.zatichka3);
    EXPECT_EQ(w.i5b, c.f5);
    EXPECT_EQ(w.i6, c.x);
    EXPECT_EQ(w.i6a, c.y);
    EXPECT_EQ(w.i6b, c.xs);
    EXPECT_EQ(w.i7b, c.f4_time2);
    EXPECT_EQ(w.i8, c.px);
    EXPECT_EQ(w.i8b, c.py);
    EXPECT_EQ(w.i8c, c.f4_fire);
    EXPECT_EQ(w.i8f, c.px_go);
    EXPECT_EQ(w.i8g, c.pf);
    EXPECT_EQ(w.i9, c.poison);
    EXPECT_EQ(w.i13, c.ppx);
    EXPECT_EQ(w.i14, c.snow_x);
    EXPECT_EQ(w.i15, c.snow_y);
}

TEST(CellGather, GameWriteBackKeepsPlaneOneAndTheFirstTwoParameters)
{
    rooms::CellRecord cells {};
    fillDistinct(cells[5], 100);
    rooms::WorkingCopy w;
    rooms::gatherCell(cells, 5, w);
    // Change every local of the copy; i4b too, which is never stored.
    int32_t* locals[] = { &w.i3, &w.i4, &w.i4a, &w.i4b, &w.i4c, &w.i4d, &w.i5, &w.i5a, &w.i5b, &w.i6, &w.i6a, &w.i6b,
        &w.i7, &w.i7b, &w.i8, &w.i8b, &w.i8c, &w.i8f, &w.i8g, &w.i9, &w.i13, &w.i14, &w.i15, &w.i20 };
    // Adding 5000 makes every local differ from the cell field it came from, so a stored local and
    // a kept field can be told apart.
    for (int32_t* v : locals)
        *v += 5000;

    // Written into a copy, so cells keeps the gathered values to compare against.
    rooms::CellRecord played = cells;
    rooms::writeBackCell(played, 5, w);
    const rooms::Cell& p = played[5];
    // The game's write-back leaves f, t_y1 and t_y2 as they were.
    EXPECT_EQ(p.f, cells[5].f);
    EXPECT_EQ(p.t_y1, cells[5].t_y1);
    EXPECT_EQ(p.t_y2, cells[5].t_y2);
    EXPECT_EQ(p.f4, w.i7) << "plane 3 is stored from i7, never from i4b";
    EXPECT_EQ(p.f3, w.i4);
    EXPECT_EQ(p.f3_time, w.i4a);
    EXPECT_EQ(p.f5, w.i5b);
    EXPECT_EQ(p.zatichka, w.i5);
    EXPECT_EQ(p.zatichka2, w.i5a);
    EXPECT_EQ(p.zatichka3, w.i20);
    EXPECT_EQ(p.x, w.i6);
    EXPECT_EQ(p.y, w.i6a);
    EXPECT_EQ(p.xs, w.i6b);
    EXPECT_EQ(p.f4_time2, w.i7b);
    EXPECT_EQ(p.px, w.i8);
    EXPECT_EQ(p.py, w.i8b);
    EXPECT_EQ(p.px_go, w.i8f);
    EXPECT_EQ(p.pf, w.i8g);
    EXPECT_EQ(p.f4_fire, w.i8c);
    EXPECT_EQ(p.poison, w.i9);
    EXPECT_EQ(p.ppx, w.i13);
    EXPECT_EQ(p.snow_x, w.i14);
    EXPECT_EQ(p.snow_y, w.i15);
    // Cells are numbered from 1 to kCells; every other cell's plane 3 must stay unchanged.
    for (int k = 1; k <= rooms::kCells; ++k) {
        if (k != 5) {
            EXPECT_EQ(played[k].f4, cells[k].f4) << "cell " << k;
        }
    }

    // The editors' write-back also stores f, t_y1 and t_y2, and plane 3 again from i7.
    rooms::CellRecord edited = cells;
    rooms::writeBackEditedCell(edited, 5, w);
    EXPECT_EQ(edited[5].f, w.i3);
    EXPECT_EQ(edited[5].t_y1, w.i4c);
    EXPECT_EQ(edited[5].t_y2, w.i4d);
    EXPECT_EQ(edited[5].f4, w.i7);
    EXPECT_EQ(edited[5].px_go, w.i8f);
}

TEST(CellPass, ConstantsAndOriginsAreZeroUntilTheFirstPass)
{
    Room room;
    game::Game& g = room.g();
    EXPECT_EQ(g.a[14], 0);
    EXPECT_EQ(g.b[9], 0);
    EXPECT_EQ(g.cc, 0);
    // The pass fills the column origins a[1..14] with 0, 48, …, 624 and the row origins b[1..9]
    // with 0, 48, …, 384.
    room.pass();
    for (int c = 1; c <= 14; ++c)
        EXPECT_EQ(g.a[c], 48 * (c - 1));
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(g.b[r], 48 * (r - 1));
    // After a whole pass the loop position stands past the last row and column.
    EXPECT_EQ(g.i, 384);
    EXPECT_EQ(g.i2, 624);
}

// The named values other rules compare against must say what the object-kind table says.
TEST(CellPass, ConstantsAgreeWithTheObjectKinds)
{
    Room room;
    // The named constants are assigned by the pass, so one pass comes before the checks.
    room.pass();
    const game::Game& g = room.g();
    // cc is the first kind that is not solid: cc - 1 is solid and cc is not.
    EXPECT_TRUE(kinds::solid(g.cc - 1));
    EXPECT_FALSE(kinds::solid(g.cc));
    EXPECT_EQ(g.ww, g.cc);
    EXPECT_EQ(g.ww1, g.cc);
    // ww2 and ww3 lie just outside the destructible range: ww2 itself is not destructible, while
    // ww2 + 1 and ww3 - 1 are.
    EXPECT_TRUE(kinds::destructible_block(g.ww2 + 1));
    EXPECT_TRUE(kinds::destructible_block(g.ww3 - 1));
    EXPECT_FALSE(kinds::destructible_block(g.ww2));
    // cc2 and cc2b are the two ends of the one-way range, checked on both sides.
    EXPECT_TRUE(kinds::one_way_platform(g.cc2));
    EXPECT_TRUE(kinds::one_way_platform(g.cc2b));
    EXPECT_FALSE(kinds::one_way_platform(g.cc2 - 1));
    EXPECT_FALSE(kinds::one_way_platform(g.cc2b + 1));
    EXPECT_TRUE(kinds::checkpoint_tile(g.cc3));
    EXPECT_TRUE(kinds::closed_exit(g.exit_frame));
    EXPECT_TRUE(kinds::open_exit(g.exit_frame2));
    EXPECT_TRUE(kinds::step_wall_on_left(g.stupen1));
    EXPECT_TRUE(kinds::step_wall_on_right(g.stupen2));
    EXPECT_TRUE(kinds::bridge(g.most3a));
    EXPECT_TRUE(kinds::half_bridge(g.most3c));
    EXPECT_TRUE(kinds::half_wall(g.pr_stena));
    EXPECT_TRUE(kinds::teleporter_object(g.teleport3a) && kinds::teleporter_object(g.teleport3b));
    EXPECT_TRUE(kinds::energy_item(g.energy3a) && kinds::energy_item(g.energy3b));
    EXPECT_TRUE(kinds::intercom(g.domofon1) && kinds::intercom(g.domofon2));
    EXPECT_TRUE(kinds::patrol_marker_left(g.ww6) && kinds::is(kinds::Kind::PatrolMarkerRight, g.ww7));
    EXPECT_TRUE(
        kinds::is(kinds::Kind::PatrolMarkerFarLeft, g.ww6b) && kinds::is(kinds::Kind::PatrolMarkerFarRight, g.ww7b));
    EXPECT_EQ(g.mig[8], 8);
    EXPECT_EQ(g.mig[9], 252);
    EXPECT_EQ(g.mig[12], 255);
    EXPECT_EQ(g.mt[4], 20);
    EXPECT_EQ(g.mm[3], 26);
}

// A room with something of every kind in every cell, the hero walking, falling and shooting
// through it for many frames: the pass never touches plane 1, t_y1 or t_y2.
TEST(CellPass, LongRunNeverChangesPlaneOneOrTheFirstTwoParameters)
{
    Room room;
    game::Game& g = room.g();
    room.plane1({
        "#.#[].h#..h.#",
        "..#.....#....",
        "h.....#..][..",
        "#..##.....h..",
        "..h...#.#....",
        "...[].....##.",
        "#.....h......",
        "#############",
    });
    // The tables have 15, 17 and 8 entries, so indexing by k modulo each length cycles them with
    // different periods and mixes the combinations across cells: cell 16 gets f3 = 1, f4 = 292 and
    // t_y1 = 0.
    const int plane2[] = { 0, 1, 3, 5, 7, 9, 10, 13, 52, 150, 249, 256, 290, 340, 367 };
    const int plane3[] = { 0, 1, 27, 43, 181, 190, 192, 209, 219, 220, 221, 223, 224, 225, 245, 283, 292 };
    const int param1[] = { 0, -1, -2, -3, -4, -5, -6, 3 };
    for (int k = 1; k <= rooms::kCells; ++k) {
        rooms::Cell& c = g.cells[k];
        c.f3 = plane2[k % 15];
        c.f4 = plane3[k % 17];
        c.t_y1 = param1[k % 8];
        // t_y2 is 7 * k, different in every cell, so a value moved between cells would show.
        c.t_y2 = 7 * k;
        c.f4_time2 = k % 4;
        c.zatichka = k % 3 == 0 ? 12 : 0;
        c.zatichka3 = k % 5 == 0 ? 23 : 0;
        c.px = 48 * (k % 13);
        c.py = 48 * (k % 8);
        c.px_go = k % 7 - 3;
        c.pf = k % 3;
    }
    // Copies the whole container from begin to end, so before[k] lines up with cell k.
    std::vector<rooms::Cell> before(g.cells.begin(), g.cells.end());
    g.npcx1 = 0;
    g.npcx2 = 20;
    g.npcy1 = 0;
    g.npcy2 = 20;
    g.chip = 3;
    g.l = 15;
    g.snow = 1;
    // NaN fixes nothing, so the pass's random draws come from the generator.
    pl::test::FixRnd(std::numeric_limits<float>::quiet_NaN());
    for (int frame = 0; frame < 600; ++frame) {
        // The hero's x sweeps from -20 to 619 and his y from -90 to 389, partly outside the room;
        // the third argument alternates between 1 and 2.
        room.hero((frame * 7) % 640 - 20, (frame * 13) % 480 - 90, 1 + frame % 2);
        g.pr_time = frame % 33;
        g.xpos_prijok = frame % 3 - 1;
        g.ypos_sin2 = frame % 49;
        g.l = 6 + frame % 12;
        for (int j = 1; j <= 5; ++j) {
            g.pula[j].go = (frame + j) % 11;
            g.pula[j].frame = (frame * j) % 40 - 2;
            g.pula[j].x = (frame * 11 * j) % 700 - 40;
            g.pula[j].y = (frame * 5 * j) % 450 - 40;
            g.weapon_pula[j][j] = frame % 3;
        }
        room.pass();
    }
    // The run did change the room (exits opened, hits resolved, shots stopped) ...
    int changed = 0;
    // Counts cells where f3, zatichka or px_go changed; more than 20 shows the run did real work,
    // so an unchanged plane 1 is not just an idle pass.
    for (int k = 1; k <= rooms::kCells; ++k)
        changed += g.cells[k].f3 != before[k].f3 || g.cells[k].zatichka != before[k].zatichka
            || g.cells[k].px_go != before[k].px_go;
    EXPECT_GT(changed, 20);
    // ... but never the fields the game's rules leave to the editors.
    for (int k = 1; k <= rooms::kCells; ++k) {
        // Labels any failure below with the cell number.
        SCOPED_TRACE(k);
        EXPECT_EQ(g.cells[k].f, before[k].f);
        EXPECT_EQ(g.cells[k].t_y1, before[k].t_y1);
        EXPECT_EQ(g.cells[k].t_y2, before[k].t_y2);
    }
}
