// An enemy shot against the room's solid tiles, tested on the rule group itself: the shot's box
// and impact offset come from the projectile picture table of the enemy rules, so the cases
// here set them by hand.
#include "game/cells/cell_rules.h"
#include "room_builder.h"

#include <gtest/gtest.h>

using cells_test::Room;

namespace {

struct Shot {
    int x, y, kind, picture;
};

struct Box {
    int cx1, cx2, cy1, cy2, dx, dy; // npcx1, npcx2, npcy1, npcy2, npxd, npyd
};

// Runs the wall test for a shot in the current cell's slot and returns it.
Shot hitWalls(Room& room, Shot s, Box b)
{
    game::Game& g = room.g();
    game::assign_cell_pass_constants(g);
    g.i8 = s.x;
    g.i8b = s.y;
    g.i8f = s.kind;
    g.i8g = s.picture;
    g.npcx1 = b.cx1;
    g.npcx2 = b.cx2;
    g.npcy1 = b.cy1;
    g.npcy2 = b.cy2;
    g.npxd = b.dx;
    g.npyd = b.dy;
    game::enemy_shot_against_walls(g);
    return { g.i8, g.i8b, g.i8f, g.i8g };
}

const Box kRight { 10, 30, 10, 30, -30, 5 }; // a shot flying right stops left of the tile

} // namespace

TEST(EnemyShotWalls, StopsAtTheImpactPointOfTheSolidTile)
{
    Room room;
    room.cell(5, 7).f = 0; // left 288, top 192
    const Shot s = hitWalls(room, { 270, 190, 5, 4 }, kRight);
    EXPECT_EQ(s.x, 288 - 30);
    EXPECT_EQ(s.y, 192 + 5);
    EXPECT_EQ(s.kind, -3);
}

TEST(EnemyShotWalls, BoxEdgesAreStrict)
{
    struct Case {
        int x, y;
        bool stops;
    };
    // Tile (5, 7) spans x 288..336, y 192..240; the box is x + 10 .. x + 30, y + 10 .. y + 30.
    const Case cases[] = {
        { 258, 190, false },
        { 259, 190, true },
        { 325, 190, true },
        { 326, 190, false },
        { 270, 162, false },
        { 270, 163, true },
        { 270, 229, true },
        { 270, 230, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Room room;
        room.cell(5, 7).f = 127;
        const Shot s = hitWalls(room, { c.x, c.y, 5, 4 }, kRight);
        EXPECT_EQ(s.kind, c.stops ? -3 : 5);
    }
}

TEST(EnemyShotWalls, TheFlyersBombKeepsItsXAndStops35PxAboveTheTile)
{
    Room room;
    room.cell(6, 3).f = 0; // left 96, top 240
    const Shot s = hitWalls(room, { 110, 230, 3, 2 }, { 0, 20, 0, 20, 99, 99 });
    EXPECT_EQ(s.x, 110);
    EXPECT_EQ(s.y, 240 - 35);
    EXPECT_EQ(s.kind, -3);
}

TEST(EnemyShotWalls, OnlyPlaneOneTilesBelow128StopShots)
{
    struct Case {
        const char* name;
        void (*setup)(rooms::Cell&);
    };
    const Case cases[] = {
        { "background", [](rooms::Cell& c) { c.f = 128; } },
        { "half block", [](rooms::Cell& c) { c.f = 159, c.t_y1 = -1, c.f4_time2 = 1; } },
        { "destructible block", [](rooms::Cell& c) { c.f3 = 249; } },
        { "one-way platform", [](rooms::Cell& c) { c.f3 = 260; } },
        { "bridge", [](rooms::Cell& c) { c.f4 = 223; } },
        { "invisible box", [](rooms::Cell& c) { c.t_y1 = -3; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        c.setup(room.cell(5, 7));
        const Shot s = hitWalls(room, { 270, 190, 5, 4 }, kRight);
        EXPECT_EQ(s.kind, 5);
        EXPECT_EQ(s.x, 270);
    }
}

TEST(EnemyShotWalls, TheLastTileInCellOrderDecides)
{
    Room room;
    room.cell(5, 5).f = 0; // 192..240
    room.cell(5, 6).f = 0; // 240..288
    // A wide box that still reaches the next tile from the first impact point.
    const Shot s = hitWalls(room, { 180, 200, 5, 4 }, { 0, 40, 0, 20, 20, 0 });
    EXPECT_EQ(s.x, 240 + 20);
    EXPECT_EQ(s.y, 192);
}

TEST(EnemyShotWalls, ShotsInTheirImpactOrFreeAreMovedButNotRestarted)
{
    for (int kind : { -2, -1, 0 }) {
        SCOPED_TRACE(kind);
        Room room;
        room.cell(5, 7).f = 0;
        const Shot s = hitWalls(room, { 270, 190, kind, 4 }, kRight);
        EXPECT_EQ(s.kind, kind);
        EXPECT_EQ(s.x, 258);
    }
}

TEST(EnemyShotWalls, OutsideTheRoomNothingStopsIt)
{
    Room room;
    room.plane1({
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
    });
    for (Shot start : { Shot { 1700, 1700, 5, 4 }, Shot { -60, 100, 5, 4 }, Shot { 300, 390, 5, 4 } }) {
        const Shot s = hitWalls(room, start, kRight);
        EXPECT_EQ(s.kind, 5);
        EXPECT_EQ(s.x, start.x);
    }
}
