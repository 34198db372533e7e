// The hero against solid cells: landing tolerances of every floor shape, ceilings, walls and
// their flags, the sideways undo, and the switch that turns it all off.
#include "room_builder.h"

#include <gtest/gtest.h>

using cells_test::Room;

namespace {

// Every case uses the cell at row 5, column 5, except the wall cases, which choose their row.
constexpr int kRow = 5, kColumn = 5;
constexpr int X = 192, Y = 192; // the tested cell's left and top

using Setup = void (*)(rooms::Cell&);

// Each setup writes the one cell field, or set of fields, that turns the tested cell into the
// named floor, wall or box.
void solid(rooms::Cell& c) { c.f = 0; }
void leftEdgeTile(rooms::Cell& c) { c.f = 8; } // thin wall at its left edge
void rightEdgeTile(rooms::Cell& c) { c.f = 7; } // thin wall at its right edge
void thinWallTile(rooms::Cell& c) { c.f3 = 52; }
void bridge(rooms::Cell& c) { c.f4 = 223; }
void bridge257(rooms::Cell& c) { c.f4 = 257; }
// Used to check that 238 gives no bridge, alongside 223 and 257, which do.
void notABridge(rooms::Cell& c) { c.f4 = 238; }
void halfBridge(rooms::Cell& c) { c.f4 = 224; }
void halfWall(rooms::Cell& c) { c.f4 = 225; }
// Half blocks set f, a t_y1 of -1 and f4_time2 together. halfBlock3Unmarked differs only in t_y1
// and gives no floor in the landing table.
void halfBlock1(rooms::Cell& c) { c.f = 159, c.t_y1 = -1, c.f4_time2 = 1; }
void halfBlock2(rooms::Cell& c) { c.f = 162, c.t_y1 = -1, c.f4_time2 = 2; }
void halfBlock3(rooms::Cell& c) { c.f = 160, c.t_y1 = -1, c.f4_time2 = 3; }
void halfBlock3Unmarked(rooms::Cell& c) { c.f = 160, c.t_y1 = 0, c.f4_time2 = 3; }
void platform256(rooms::Cell& c) { c.f3 = 256; }
void platform290(rooms::Cell& c) { c.f3 = 290; }
// Used to check that 291 gives no platform, alongside the 290 that does.
void notAPlatform(rooms::Cell& c) { c.f3 = 291; }
void box2(rooms::Cell& c) { c.t_y1 = -2; } // 10 px from the top
void box3(rooms::Cell& c) { c.t_y1 = -3; } // the whole cell
void box4(rooms::Cell& c) { c.t_y1 = -4; } // 26 px
void step219(rooms::Cell& c) { c.f4 = 219; }
void step220(rooms::Cell& c) { c.f4 = 220; }

} // namespace

// ---- landing -------------------------------------------------------------------------------

struct LandCase {
    const char* name;
    Setup setup;
    // feet is the hero's y plus 84, the offset the cases use between his picture's top and his
    // feet. In the case names, pr_time 0 means standing, 10 is the apex, lower non-zero values
    // rise and higher ones fall.
    int level, pr_time, dx, feet; // hero x and feet relative to the cell's left and top
    bool lands;
    int standsAt; // feet relative to the cell's top once set down
};

TEST(SolidCells, LandingToleranceOfEveryFloor)
{
    // The paired cases mark edges. A solid floor catches feet from 1 px above it, and down to 61
    // px inside it when falling at pr_time 11. The foot probe reaches 24 px left of the cell but
    // not 25, except for steps.
    const LandCase cases[] = {
        { "solid, standing 1 px above", solid, 1, 0, 0, -1, true, 0 },
        { "solid, standing 2 px above", solid, 1, 0, 0, -2, false, 0 },
        { "solid, falling 61 px into it", solid, 1, 11, 0, 61, true, 0 },
        { "solid, falling 62 px into it", solid, 1, 11, 0, 62, false, 0 },
        { "solid, at the apex", solid, 1, 10, 0, 0, false, 0 },
        { "solid, terminal fall", solid, 1, 32, 0, 30, true, 0 },
        { "solid, foot probe just off the left edge", solid, 1, 0, -25, 0, false, 0 },
        { "solid, foot probe just on the left edge", solid, 1, 0, -24, 0, true, 0 },
        { "bridge, sin2 + 3 into it", bridge, 1, 10, 0, 23, true, 0 },
        { "bridge, sin2 + 4 into it", bridge, 1, 10, 0, 24, false, 0 },
        { "bridge, standing 1 px above", bridge, 1, 0, 0, -1, true, 0 },
        { "bridge, standing 2 px above", bridge, 1, 0, 0, -2, false, 0 },
        { "bridge, still rising", bridge, 1, 9, 0, 0, false, 0 },
        { "bridge 257", bridge257, 1, 12, 0, 5, true, 0 },
        { "238 is no bridge", notABridge, 1, 12, 0, 5, false, 0 },
        { "half bridge, 3 px above", halfBridge, 1, 10, 0, -3, true, 0 },
        { "half bridge, 4 px above", halfBridge, 1, 10, 0, -4, false, 0 },
        { "half bridge, sin2 + 3 into it", halfBridge, 1, 10, 0, 23, true, 0 },
        { "half bridge, sin2 + 4 into it", halfBridge, 1, 10, 0, 24, false, 0 },
        { "half bridge, over its missing right half", halfBridge, 1, 10, 1, 0, false, 0 },
        { "half block 3, sin2 + 1 into it", halfBlock3, 1, 10, 0, 21, true, 0 },
        { "half block 3, sin2 + 2 into it", halfBlock3, 1, 10, 0, 22, false, 0 },
        { "half block 3, 3 px above", halfBlock3, 1, 10, 0, -3, true, 0 },
        { "half block 3, 4 px above", halfBlock3, 1, 10, 0, -4, false, 0 },
        { "half block 3, over its missing left half", halfBlock3, 1, 10, -2, 0, false, 0 },
        { "half block 3 without the -1 mark", halfBlock3Unmarked, 1, 10, 0, 0, false, 0 },
        { "half block 1 has no floor", halfBlock1, 1, 11, 0, 0, false, 0 },
        { "platform, sin2 + 1 into it", platform256, 1, 10, 0, 21, true, 0 },
        { "platform, sin2 + 2 into it", platform256, 1, 10, 0, 22, false, 0 },
        { "platform, 3 px above", platform256, 1, 10, 0, -3, true, 0 },
        { "platform, 4 px above", platform256, 1, 10, 0, -4, false, 0 },
        { "platform, rising through", platform256, 1, 5, 0, 0, false, 0 },
        { "platform 290", platform290, 1, 10, 0, 0, true, 0 },
        { "291 is no platform", notAPlatform, 1, 10, 0, 0, false, 0 },
        { "box, sin2 + 1 into it", box3, 1, 10, 0, 21, true, 0 },
        { "box, sin2 + 2 into it", box3, 1, 10, 0, 22, false, 0 },
        { "box, 1 px above", box3, 1, 0, 0, -1, true, 0 },
        { "box, 2 px above", box3, 1, 0, 0, -2, false, 0 },
        { "box on level 7", box3, 7, 10, 0, 0, true, 0 },
        { "box on level 8", box3, 8, 10, 0, 0, false, 0 },
        { "box on level 12", box3, 12, 10, 0, 0, false, 0 },
        { "box on level 13", box3, 13, 10, 0, 0, true, 0 },
        { "step, 17 px into the cell", step219, 1, 11, 0, 17, true, 18 },
        { "step, 16 px into the cell", step219, 1, 11, 0, 16, false, 0 },
        { "step, 47 px into the cell", step220, 1, 11, 0, 47, true, 18 },
        { "step, 48 px into the cell", step220, 1, 11, 0, 48, false, 0 },
        { "step, at the apex", step219, 1, 10, 0, 20, false, 0 },
        { "step, standing", step219, 1, 0, 0, 20, true, 18 },
        { "step, wide foot probe on the left edge", step219, 1, 0, -25, 20, true, 18 },
        { "bridge, narrow foot probe off the left edge", bridge, 1, 0, -25, 0, false, 0 },
    };
    for (const LandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        game::Game& g = room.g();
        c.setup(room.cell(kRow, kColumn));
        g.l = c.level;
        g.pr_time = c.pr_time;
        // A ypos_sin2 of 20 is the sin2 the case names count from: "sin2 + 3" means feet 23 px
        // into the cell.
        g.ypos_sin2 = 20;
        room.hero(X + c.dx, Y + c.feet - 84);
        room.pass();
        // Room::pass clears stop_prijok first, so a 1 here comes only from a landing in this pass.
        EXPECT_EQ(g.stop_prijok, c.lands ? 1 : 0);
        // A landing sets the feet to the floor's standsAt, which is 0 for most floors and 18 for
        // steps; a miss leaves the feet where they were.
        EXPECT_EQ(g.ypos + 84, Y + (c.lands ? c.standsAt : c.feet));
    }
}

// ---- ceilings ------------------------------------------------------------------------------

struct CeilingCase {
    const char* name;
    Setup setup;
    // dy is the hero's y, his head, relative to the cell's top. prijok is xpos_prijok, the
    // sideways move of the jump, which can shift the head probe.
    int level, dx, dy, prijok; // hero x and y relative to the cell; sideways direction
    bool hits;
    int bottom; // y relative to the cell's top after the hit
};

TEST(SolidCells, CeilingsEndTheRise)
{
    // A solid ceiling catches a head 7 to 47 px into the cell. At dx −22, only an xpos_prijok of
    // −1 shifts the probe onto it, while an edge tile's probe is never shifted.
    const CeilingCase cases[] = {
        { "solid, head 7 px in", solid, 1, 0, 7, 0, true, 48 },
        { "solid, head 6 px in", solid, 1, 0, 6, 0, false, 0 },
        { "solid, head 47 px in", solid, 1, 0, 47, 0, true, 48 },
        { "solid, probe shifted off by the jump", solid, 1, -22, 20, 1, false, 0 },
        { "solid, probe shifted on by the jump", solid, 1, -22, 20, -1, true, 48 },
        { "edge tile, probe never shifted", rightEdgeTile, 1, -22, 20, 1, true, 48 },
        { "half block 1, head 7 px in", halfBlock1, 1, 0, 7, 0, true, 26 },
        { "half block 1, head 25 px in", halfBlock1, 1, 0, 25, 0, true, 26 },
        { "half block 1, head 26 px in", halfBlock1, 1, 0, 26, 0, false, 0 },
        { "half block 2, left quarter", halfBlock2, 1, 0, 10, 0, true, 26 },
        { "half block 2, right of it", halfBlock2, 1, 1, 10, 0, false, 0 },
        { "half block 3, right half", halfBlock3, 1, 0, 30, 0, true, 48 },
        { "half block 3, left of it", halfBlock3, 1, -2, 30, 0, false, 0 },
        { "box -2, head 15 px above its top", box2, 1, 0, -15, 0, true, 10 },
        { "box -2, head 16 px above its top", box2, 1, 0, -16, 0, false, 0 },
        { "box -2, head 9 px in", box2, 1, 0, 9, 0, true, 10 },
        { "box -2, head 10 px in", box2, 1, 0, 10, 0, false, 0 },
        { "box -2 on level 9", box2, 9, 0, 5, 0, false, 0 },
    };
    for (const CeilingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        game::Game& g = room.g();
        c.setup(room.cell(kRow, kColumn));
        g.l = c.level;
        // pr_time 5 is a rising hero, the only state the ceiling cases test.
        g.pr_time = 5;
        g.xpos_prijok = c.prijok;
        room.hero(X + c.dx, Y + c.dy);
        room.pass();
        // A hit puts his head at the ceiling's bottom: 48 for a solid cell or half block 3, 26 for
        // half blocks 1 and 2, and 10 for box -2.
        EXPECT_EQ(g.ypos, Y + (c.hits ? c.bottom : c.dy));
        // pr_time 10 is the apex value in the landing table, so a hit ends the rise at once.
        EXPECT_EQ(g.pr_time, c.hits ? 10 : 5);
    }
}

// ---- walls ---------------------------------------------------------------------------------

struct WallCase {
    const char* name;
    Setup setup;
    // row lets a case use the top rows; facing 1 is left and 2 is right, as in Room::hero.
    int row, level, facing, prijok, dx, dy;
    int x; // hero x relative to the cell's left afterwards
    // right, right2, left and left2 are the expected block_right, block_right2, block_left and
    // block_left2; prijokAfter is xpos_prijok after the pass.
    int right, right2, left, left2, prijokAfter;
};

TEST(SolidCells, WallsHoldTheHeroBackAndSetTheirFlags)
{
    // A hero facing right and 2 px into a full wall (dx −30) is put back to X − 32 and gets both
    // right flags. Facing left at X + 32, he keeps his x and gets both left flags. Thin walls set
    // only the first flag of the pair.
    const WallCase cases[] = {
        { "solid, facing right", solid, 5, 1, 2, 1, -30, 0, -32, 1, 1, 0, 0, 0 },
        { "solid, facing left", solid, 5, 1, 1, -1, 32, 0, 32, 0, 0, 1, 1, 0 },
        { "solid, facing right, jumping left", solid, 5, 1, 2, -1, -30, 0, -32, 1, 1, 0, 0, -1 },
        { "solid, front probe just short", solid, 5, 1, 2, 0, -33, 0, -33, 0, 0, 0, 0, 0 },
        { "solid, body just below its top", solid, 5, 1, 2, 0, -30, -81, -32, 1, 1, 0, 0, 0 },
        { "solid, body not yet at its top", solid, 5, 1, 2, 0, -30, -82, -30, 0, 0, 0, 0, 0 },
        { "solid, body just above its bottom", solid, 5, 1, 2, 0, -30, 37, -32, 1, 1, 0, 0, 0 },
        { "solid, body below its bottom", solid, 5, 1, 2, 0, -30, 38, -30, 0, 0, 0, 0, 0 },
        { "top row reaches 96 px above", solid, 1, 1, 2, 0, -30, -90, -32, 1, 1, 0, 0, 0 },
        { "second row does not", solid, 2, 1, 2, 0, -30, -90, -30, 0, 0, 0, 0, 0 },
        { "edge tile, thin wall only", leftEdgeTile, 5, 1, 2, 1, -30, 40, -32, 1, 0, 0, 0, 0 },
        { "edge tile, thin wall needs the jump", leftEdgeTile, 5, 1, 2, 0, -30, 40, -30, 0, 0, 0, 0, 0 },
        { "edge tile, thin and full wall", leftEdgeTile, 5, 1, 2, 1, -30, 0, -32, 1, 1, 0, 0, 0 },
        { "right edge tile, thin wall", rightEdgeTile, 5, 1, 1, -1, 32, 40, 32, 0, 0, 1, 0, 0 },
        { "thin wall tile on level 0, right", thinWallTile, 5, 0, 2, 1, -30, 0, -32, 1, 0, 0, 0, 0 },
        { "thin wall tile on level 0, left", thinWallTile, 5, 0, 1, -1, 32, 0, 32, 0, 0, 1, 0, 0 },
        { "thin wall tile on level 1", thinWallTile, 5, 1, 2, 1, -30, 0, -30, 0, 0, 0, 0, 1 },
        { "half wall, facing right", halfWall, 5, 1, 2, 0, -6, 0, -8, 1, 1, 0, 0, 0 },
        { "half wall, facing left passes", halfWall, 5, 1, 1, 0, 32, 0, 32, 0, 0, 0, 0, 0 },
        { "half block 1, body in its top 26 px", halfBlock1, 5, 1, 2, 0, -30, 15, -32, 1, 1, 0, 0, 0 },
        { "half block 1, body below it", halfBlock1, 5, 1, 2, 0, -30, 16, -30, 0, 0, 0, 0, 0 },
        { "half block 2, right wall", halfBlock2, 5, 1, 2, 0, -30, 0, -32, 1, 1, 0, 0, 0 },
        { "half block 2, left wall", halfBlock2, 5, 1, 1, 0, 7, 0, 8, 0, 0, 1, 1, 0 },
        { "half block 3, right wall", halfBlock3, 5, 1, 2, 0, -6, 30, -8, 1, 1, 0, 0, 0 },
        { "half block 3, left wall top", halfBlock3, 5, 1, 1, 0, 32, 15, 32, 0, 0, 1, 1, 0 },
        { "half block 3, left wall below", halfBlock3, 5, 1, 1, 0, 32, 16, 32, 0, 0, 0, 0, 0 },
        { "step 219, facing right", step219, 5, 1, 2, 1, -30, -63, -32, 1, 1, 0, 0, 0 },
        { "step 219, body above it", step219, 5, 1, 2, 1, -30, -64, -30, 0, 0, 0, 0, 1 },
        { "step 219, facing left passes", step219, 5, 1, 1, -1, 32, -50, 32, 0, 0, 0, 0, -1 },
        { "step 220, facing left", step220, 5, 1, 1, -1, 32, -50, 32, 0, 0, 1, 1, 0 },
        { "step 220, facing right passes", step220, 5, 1, 2, 1, -30, -50, -30, 0, 0, 0, 0, 1 },
        { "box -4, body in it", box4, 5, 1, 2, 0, -30, 15, -32, 1, 1, 0, 0, 0 },
        { "box -4, body below it", box4, 5, 1, 2, 0, -30, 16, -30, 0, 0, 0, 0, 0 },
        { "box -4 on level 10", box4, 5, 10, 2, 0, -30, 0, -30, 0, 0, 0, 0, 0 },
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        game::Game& g = room.g();
        c.setup(room.cell(c.row, kColumn));
        // Room::top is used because the wall cases move between rows 1, 2 and 5.
        const int top = Room::top(c.row);
        g.l = c.level;
        g.pr_time = 5; // rising: no floor catches him
        g.xpos_prijok = c.prijok;
        // A full wall in row 5 holds him for y from top − 81 to top + 37. In row 1 its reach
        // extends to −90, which row 2 does not get.
        room.hero(X + c.dx, top + c.dy, c.facing);
        room.pass();
        EXPECT_EQ(g.xpos, X + c.x);
        EXPECT_EQ(g.block_right, c.right);
        EXPECT_EQ(g.block_right2, c.right2);
        EXPECT_EQ(g.block_left, c.left);
        EXPECT_EQ(g.block_left2, c.left2);
        // A wall in the way of the jump zeroes xpos_prijok; a jump away from it (−1 at a right
        // wall) keeps its value, and a wall that does not act leaves it too.
        EXPECT_EQ(g.xpos_prijok, c.prijokAfter);
    }
}

// The wall must hold him again on every pass, not only on the first.
TEST(SolidCells, AFullWallHoldsTheHeroEveryFrame)
{
    Room room;
    game::Game& g = room.g();
    solid(room.cell(kRow, kColumn));
    room.hero(X - 30, Y);
    for (int frame = 0; frame < 3; ++frame) {
        // The flags are cleared before each pass, so a 1 afterwards comes from that pass and is
        // not left over from the one before.
        g.block_right = g.block_right2 = 0;
        room.pass();
        // From X − 30 he is put back to X − 32 on the first pass and held there, with both flags,
        // on each pass after it.
        EXPECT_EQ(g.xpos, X - 32);
        EXPECT_EQ(g.block_right, 1);
        EXPECT_EQ(g.block_right2, 1);
    }
}

// ---- the sideways undo ---------------------------------------------------------------------

// A falling hero moving left whose feet enter two solid tiles: the first takes back his
// sideways move (which carries his foot probe out of it), the second catches him but may not
// take it back again in the same pass. The next pass may.
TEST(SolidCells, SidewaysMoveIsTakenBackOncePerPass)
{
    Room room;
    game::Game& g = room.g();
    // Columns 4 and 5 are both solid, so the foot probe, once the move is taken back, still finds
    // a second tile in the same pass.
    solid(room.cell(kRow, kColumn - 1));
    solid(room.cell(kRow, kColumn));
    // pr_time 15 makes him fall, and an xpos_prijok of −1 moves him left.
    g.pr_time = 15;
    g.xpos_prijok = -1;
    // Feet 10 px into row 5 at X − 24 put his foot probe over columns 4 and 5.
    room.hero(X - 24, Y + 10 - 84, 2);
    room.pass();
    // He ends 8 px right of where he was placed, from a single undo, and stands on the tiles' top
    // at ypos Y − 84.
    EXPECT_EQ(g.xpos, X - 16);
    EXPECT_EQ(g.stop_prijok, 1);
    EXPECT_EQ(g.ypos, Y - 84);
    EXPECT_EQ(g.player_sdwig, 0) << "the last cell frees the undo for the next pass";

    // Placing him again at the same spot repeats the first pass; with player_sdwig back at 0, the
    // undo happens again.
    room.hero(X - 24, Y + 10 - 84, 2);
    room.pass();
    EXPECT_EQ(g.xpos, X - 16);
}

TEST(SolidCells, NoUndoWhileStandingOrRising)
{
    // 0 is standing and 10 the apex; in neither is the sideways move taken back, even with his
    // feet 2 px into a bridge.
    for (int pr_time : { 0, 10 }) {
        SCOPED_TRACE(pr_time);
        Room room;
        game::Game& g = room.g();
        bridge(room.cell(kRow, kColumn));
        g.pr_time = pr_time;
        g.xpos_prijok = 1;
        room.hero(X + 8, Y - 84 + 2);
        room.pass();
        EXPECT_EQ(g.xpos, X + 8);
    }
}

TEST(SolidCells, NothingHoldsTheHeroWhileSwitchedOff)
{
    Room room;
    game::Game& g = room.g();
    // Row 5 has solid tiles in columns 5 to 7, so the hero would both stand on them and be held by
    // the wall at X.
    room.plane1({
        ".............",
        ".............",
        ".............",
        ".............",
        "....###......",
        ".............",
        ".............",
        ".............",
    });
    // An hotba of 1 turns the solid-cell checks off for the pass.
    g.hotba = 1;
    room.hero(X - 30, Y - 84 + 1);
    room.pass();
    EXPECT_EQ(g.stop_prijok, 0);
    // Y − 83 is where he was placed, so no landing moved his feet from 1 px into the tile.
    EXPECT_EQ(g.ypos, Y - 83);
    EXPECT_EQ(g.xpos, X - 30);
    EXPECT_EQ(g.block_right, 0);
}
