// Patrol markers: the direction class of walker pictures, the turn windows of the full-cell,
// half-cell and two-way markers and the flyer's exact path ends, each tested on one cell turn;
// then walkers and a flyer patrolling between markers over many frames.
#include "enemies_fixture.h"

#include "game/cells/cell_rules.h"
#include "game/enemies/enemy_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

using enemies_test::Room;

namespace {

// The working copy of cell k's turn, with its object at left edge x.
void turnOf(game::Game& g, int k, int object, int x, int speed, int fire)
{
    game::assign_cell_pass_constants(g);
    g.i = 48 * rooms::cellRow(k) - 48;
    g.i2 = 48 * rooms::cellColumn(k) - 48;
    g.i7 = object;
    g.i6 = x - g.i2;
    g.i6b = speed;
    g.i8c = fire;
}

} // namespace

TEST(PatrolMarkers, DirectionClassOfWalkerPictures)
{
    struct Case {
        int object, klass, mmf;
    };
    const Case cases[] = { { 1, 1, 24 }, { 13, 1, 24 }, { 14, -1, 12 }, { 25, -1, 12 }, { 55, -2, 59 }, { 58, -2, 59 },
        { 59, 2, 55 }, { 62, 2, 55 }, { 119, 3, 123 }, { 122, 3, 123 }, { 123, -3, 119 }, { 126, -3, 119 },
        { 26, 0, -7 }, { 27, 0, -7 }, { 0, 0, -7 }, { 63, 0, -7 }, { 127, 0, -7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Room room;
        game::Game& g = room.g();
        g.mmf = -7; // a non-walker leaves the turn picture as it was
        g.move_monster = 9;
        turnOf(g, 40, c.object, 200, 2, 0);
        game::patrol_markers(g);
        EXPECT_EQ(g.move_monster, c.klass);
        EXPECT_EQ(g.mmf, c.mmf);
    }
}

TEST(PatrolMarkers, TurnWindowsAndTurnPositions)
{
    // The current cell is in row 4 (row 2 where named); X and the turn position are given
    // relative to A, the left edge of the marker's column. S = 4 (speed 2).
    struct Case {
        const char* what;
        int marker_row, marker_column, marker, object, dx, fire;
        int object_after, dx_after;
        int current_row = 4;
    };
    const int S = 4;
    const Case cases[] = {
        { "full left end, X = A", 4, 5, 1, 5, 0, 0, 24, -S },
        { "full left end, X = A - 24", 4, 5, 1, 5, -24, 0, 24, -S },
        { "full left end, X = A - 25", 4, 5, 1, 5, -25, 0, 5, -25 },
        { "full left end, X = A + 1", 4, 5, 1, 5, 1, 0, 5, 1 },
        { "full left end ignores a walker going right", 4, 5, 1, 20, 0, 0, 20, 0 },
        { "full right end, X = A + 24", 4, 5, 2, 20, 24, 0, 12, S },
        { "full right end, X = A, family 2", 4, 5, 2, 57, 0, 0, 59, S },
        { "full right end, X = A - 1", 4, 5, 2, 20, -1, 0, 20, -1 },
        { "full-cell markers act during the pause", 4, 5, 1, 60, -14, 1000, 55, -S },
        { "full left end in the first column", 4, 1, 1, 5, -10, 0, 24, -S },
        { "marker in the row below", 5, 5, 1, 5, 0, 0, 5, 0 },
        { "half left end, X = A - 48", 4, 9, 3, 121, -48, 0, 123, -24 - S },
        { "half left end, X = A - 24", 4, 9, 3, 121, -24, 0, 123, -24 - S },
        { "half left end, X = A - 23", 4, 9, 3, 121, -23, 0, 121, -23 },
        { "half right end, X = A + 48", 4, 9, 4, 124, 48, 0, 119, 24 + S },
        { "half right end, X = A + 49", 4, 9, 4, 124, 49, 0, 124, 49 },
        { "half right end in column 13 ends the path at 600", 4, 13, 4, 16, 30, 0, 12, 24 + S },
        { "half-cell markers wait for the pause to end", 4, 9, 4, 124, 48, 1000, 124, 48 },
        { "flyer right end exactly at A + 8", 4, 9, 2, 27, 8, 0, 28, 8 + S },
        { "flyer right end missed at A + 9", 4, 9, 2, 27, 9, 0, 27, 9 },
        { "flyer right end missed at A + 7", 4, 9, 2, 27, 7, 0, 27, 7 },
        { "flyer left end exactly at A - 2, pausing", 4, 9, 1, 28, -2, 1000, 27, -2 - S },
        { "flyer ignores the other end's marker", 4, 9, 1, 27, 8, 0, 27, 8 },
        { "flyer ignores half-cell markers", 4, 9, 4, 27, 8, 0, 27, 8 },
        { "value 26 as an object is no walker", 4, 5, 1, 26, 0, 0, 26, 0 },
        // Two-way marker 26, only in cells 23, 32, 48, 49, 58, 61, 72 and 83.
        { "two-way in cell 49, walking left", 4, 10, 26, 3, -30, 0, 24, -24 - S },
        { "two-way in cell 49, walking right", 4, 10, 26, 16, 40, 0, 12, 24 + S },
        { "two-way waits for the pause to end", 4, 10, 26, 16, 40, 1000, 16, 40 },
        { "26 in cell 50 is only a picture", 4, 11, 26, 3, -30, 0, 3, -30 },
        { "two-way in cell 23", 2, 10, 26, 3, -30, 0, 24, -24 - S, 2 },
        { "two-way in cell 83", 7, 5, 26, 20, 30, 0, 12, 24 + S, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        game::Game& g = room.g();
        room.cell(c.marker_row, c.marker_column).f5 = c.marker;
        const int a = Room::left(c.marker_column);
        turnOf(g, rooms::cellIndex(c.current_row, 8), c.object, a + c.dx, 2, c.fire);
        game::patrol_markers(g);
        EXPECT_EQ(g.i7, c.object_after);
        EXPECT_EQ(g.i2 + g.i6 - a, c.dx_after);
    }
}

TEST(PatrolMarkers, ATurnMovesTheWindowForTheLaterMarkersOfTheRow)
{
    // A right-walker with a 48-px step (speed 24) on the right-end marker of column 4 is put at
    // 144 + 48 = 192, inside the window of the right-end marker of column 5, which is tested
    // next with the new X and the class of the turn's start: it is put another step on.
    Room room;
    game::Game& g = room.g();
    room.cell(4, 4).f5 = 2;
    room.cell(4, 5).f5 = 2;
    turnOf(g, rooms::cellIndex(4, 8), 20, 144, 24, 0);
    game::patrol_markers(g);
    EXPECT_EQ(g.i7, 12);
    EXPECT_EQ(g.i2 + g.i6, 240);
}

TEST(PatrolMarkers, WalkersPatrolExactlyBetweenTheirMarkers)
{
    // Row 3; left-end marker in column 3 (A = 96), right-end marker in column 10 (A = 432).
    struct Case {
        int object, speed;
    };
    const Case cases[] = { { 5, 1 }, { 20, 2 }, { 60, 3 }, { 56, 2 }, { 120, 1 }, { 125, 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Room room;
        room.cell(3, 3).f5 = 1;
        room.cell(3, 10).f5 = 2;
        room.cell(3, 6).f4 = c.object;
        room.cell(3, 6).xs = c.speed;
        room.hero(240, 1000); // level with the walker: nothing turns it on entry
        room.enter();
        int lo = 10000, hi = -10000;
        for (int f = 0; f < 400; ++f) {
            room.pass();
            const int x = Room::left(6) + room.cell(3, 6).x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        EXPECT_EQ(lo, 96);
        EXPECT_EQ(hi, 432);
    }
}

TEST(PatrolMarkers, AFlyerWithTheWrongStepPassesItsLeftEnd)
{
    // Flying left from offset 0 at column 8 (X = 336) toward a left-end marker in column 3
    // (turn at 94): with speed 1 it turns there, with speed 2 (4 px) it never lands on 94
    // and flies on past the room's left edge: from X = 0 to -4, where the edge turns it.
    for (const int speed : { 1, 2 }) {
        SCOPED_TRACE(speed);
        Room room;
        room.cell(2, 3).f5 = 1;
        room.cell(2, 8).f4 = 28;
        room.cell(2, 8).xs = speed;
        room.hero(1000, 1000);
        room.enter();
        room.cell(2, 8).f4 = 28; // the entry set-up turned it toward the hero
        int lo = 10000;
        for (int f = 0; f < 150; ++f) {
            room.pass();
            lo = std::min(lo, Room::left(8) + room.cell(2, 8).x);
        }
        EXPECT_EQ(lo, speed == 1 ? 94 : -4);
    }
}
