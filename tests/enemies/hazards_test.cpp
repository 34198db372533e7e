// What kills the hero: the cell's enemy shot by the box of its picture, and the contact hazards
// by their boxes, each tried on one cell turn's working copy; then the first-hit rule, the
// room-entry frame and the shot boxes at work in real cell passes.
#include "enemies_fixture.h"
#include "game/enemies/enemy_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

using enemies_test::Room;

namespace {

enum class Where { Object, AtTurnStart, Plane2, Plane4 };

// The working copy of a turn of cell (4, 5): left 192, top 144, with no shot near the hero.
game::Game& turn(Room& room)
{
    game::Game& g = room.g();
    g.time = 1;
    g.i = 144;
    g.i2 = 192;
    g.i8 = 1700;
    g.i8b = 1700;
    g.i8g = 0;
    return g;
}

struct Contact {
    const char* name;
    Where where;
    int32_t value;
    int32_t timer = 0, tileState = 0, dx = 0, dy = 0;
    int32_t x2 = 192, y2 = 144, x = 192, y = 144, sprite = 1;
    bool dies = true;
    int slot = 1; // explosion slot that starts, 0 none
    int32_t bx = 192, by = 144, frame = 9;
    int32_t state = 0; // object state after the turn
    int32_t object = -1; // plane-3 value after the turn; -1: as placed
};

TEST(ContactHazards, BoxesExplosionsAndStates)
{
    const Contact cases[] = {
        // A family-1 walker kills only with its x strictly within 31 px of the hero's picture.
        { "walker 1 near", Where::Object, 5, 0, 0, 0, 0, 162, 144, 162, 144, 1, true, 20, 192, 144, 0, 1, 0 },
        { "walker 1 at 31", Where::Object, 5, 0, 0, 0, 0, 161, 144, 161, 144, 1, false, 0 },
        { "flyer near", Where::Object, 27, 0, 0, 0, 0, 212, 144, 212, 144, 1, true, 20, 192, 144, 0, 1, 0 },
        { "flyer at 21", Where::Object, 27, 0, 0, 0, 0, 213, 144, 213, 144, 1, false, 0 },
        // Object 33 measures the hero's own y, not his picture's.
        { "hazard 33", Where::Object, 33, 0, 0, 0, 0, 168, 1000, 168, 144, 1, true, 20, 192, 160, 0, 1, 0 },
        { "hazard 33 picture only", Where::Object, 33, 0, 0, 0, 0, 168, 144, 168, 1000, 1, false, 0 },
        { "spikes 64", Where::Object, 64, 0, 0, 0, 0, 192, 1000, 192, 144, 1, true, 1, 192, 160, 9, 1, 0 },
        { "hazard 67", Where::Object, 67, 0, 0, 0, 0, 192, 144, 100, 50, 1, true, 1, 100, 86 },
        // Objects 84 to 88 span from the picture's x to the hero's own.
        { "spike 84 reaching", Where::Object, 84, 0, 0, 0, 0, 172, 144, 172, 144, 1, true, 1, 172, 192 },
        { "spike 84 short", Where::Object, 84, 0, 0, 0, 0, 172, 144, 152, 144, 1, false, 0 },
        { "hazard 101 at 1", Where::Object, 101, 1 },
        { "hazard 101 at 2", Where::Object, 101, 2, 0, 0, 0, 192, 144, 192, 144, 1, false, 0 },
        { "hazard 170 at 36", Where::Object, 170, 36 },
        { "hazard 170 at 35", Where::Object, 170, 35, 0, 0, 0, 192, 144, 192, 144, 1, false, 0 },
        // Tested by the object as the turn began: a block turned to debris this turn still kills.
        { "181 at turn start", Where::AtTurnStart, 183, 0, 0, 0, 0, 192, 1000, 192, 144, 1, true, 1, 192, 152, 9, 2,
            188 },
        { "181 only now", Where::Object, 183, 0, 0, 0, 0, 192, 1000, 192, 144, 1, false, 0 },
        { "block 73", Where::Object, 73, 0, 0, 0, 20, 192, 144, 192, 144, 1, true, 1, 192, 173, 9, -2, 73 },
        { "block 190", Where::AtTurnStart, 190, 0, 0, 0, 10, 192, 120, 192, 120, 1, true, 1, 192, 163, 9, -2 },
        { "emitter", Where::AtTurnStart, 200, 0, 0, 0, 0, 160, 144, 160, 144, 1, true, 1, 160, 144 },
        // The floor spikes 290 and 204 still kill while the hero's picture is 28 to 33.
        { "290 at 0 late", Where::Object, 290, 0, 0, 0, 0, 192, 144, 192, 144, 33 },
        { "290 at 1", Where::Object, 290, 1, 0, 0, 0, 192, 144, 192, 144, 1, false, 0 },
        { "204 late", Where::Object, 204, 0, 0, 0, 0, 192, 144, 192, 144, 28 },
        { "204 too late", Where::Object, 204, 0, 0, 0, 0, 192, 144, 192, 144, 34, false, 0 },
        { "205 late", Where::Object, 205, 0, 0, 0, 0, 192, 144, 192, 144, 28, false, 0 },
        { "walker 2 late", Where::Object, 55, 0, 0, 0, 0, 192, 144, 192, 144, 28, false, 0 },
        { "cycling trap 29", Where::Object, 29, 0, 0, 0, 0, 200, 144, 200, 144, 1, true, 0 },
        { "cycling trap 32", Where::Object, 32, 0, 0, 0, 0, 200, 144, 200, 144, 1, false, 0 },
        { "timed hazard 13", Where::Plane4, 13, 80, 0, 0, 0, 192, 144, 192, 144, 1, true, 0 },
        { "timed hazard 12 at 37", Where::Plane4, 12, 37, 0, 0, 0, 192, 144, 192, 144, 1, true, 0 },
        { "timed hazard 12 at 51", Where::Plane4, 12, 51, 0, 0, 0, 192, 144, 192, 144, 1, true, 0 },
        { "timed hazard 12 at 52", Where::Plane4, 12, 52, 0, 0, 0, 192, 144, 192, 144, 1, false, 0 },
        { "timed hazard 11", Where::Plane4, 11, 40, 0, 0, 0, 192, 144, 192, 144, 1, false, 0 },
        // Hazard tiles measure from the object's x.
        { "tile 334 moved", Where::Plane2, 334, 0, 0, 48, 0, 240, 144, 240, 144, 1, true, 1, 240, 144 },
        { "tile 334 unmoved", Where::Plane2, 334, 0, 0, 0, 0, 240, 144, 240, 144, 1, false, 0 },
        { "tile 342 present", Where::Plane2, 342, 0, 0, 0, 0, 192, 144, 192, 144 },
        { "tile 342 shot away", Where::Plane2, 342, 0, 1, 0, 0, 192, 144, 192, 144, 1, false, 0 },
    };
    for (const Contact& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        game::Game& g = turn(room);
        int32_t placed = 0;
        switch (c.where) {
        case Where::Object:
            g.i7 = placed = c.value;
            break;
        case Where::AtTurnStart:
            g.i4b = c.value;
            break;
        case Where::Plane2:
            g.i4 = c.value;
            break;
        case Where::Plane4:
            g.i5b = c.value;
            break;
        }
        g.i4a = c.timer;
        g.i5 = c.tileState;
        g.i6 = c.dx;
        g.i6a = c.dy;
        g.prp3 = 9;
        g.xpos2 = c.x2;
        g.ypos2 = c.y2;
        g.xpos = c.x;
        g.ypos = c.y;
        g.player_sprite = c.sprite;
        game::enemy_shots_and_hazards(g);
        EXPECT_EQ(g.death, c.dies ? 1 : 0);
        for (int s : { 1, 20 }) {
            SCOPED_TRACE(s);
            if (s == c.slot) {
                EXPECT_EQ(g.booms[s].boom, 1);
                EXPECT_EQ(g.booms[s].frame, c.frame);
                EXPECT_EQ(g.booms[s].x, c.bx);
                EXPECT_EQ(g.booms[s].y, c.by);
            } else {
                EXPECT_EQ(g.booms[s].boom, 0);
            }
        }
        EXPECT_EQ(g.i20, c.state);
        EXPECT_EQ(g.i7, c.object == -1 ? placed : c.object);
    }
}

TEST(ContactHazards, NothingActsOnceTheHeroIsDying)
{
    Room room;
    game::Game& g = turn(room);
    g.i7 = g.i4b = 33;
    g.xpos = g.xpos2 = 168;
    g.ypos = g.ypos2 = 144;
    g.death = 1;
    game::enemy_shots_and_hazards(g);
    EXPECT_EQ(g.booms[20].boom, 0);
    EXPECT_EQ(g.i20, 0);
    EXPECT_EQ(g.i7, 33);
}

TEST(ObjectFate, TheStateDecidesTheObject)
{
    struct Case {
        int32_t state, object;
    };
    const Case cases[] = { { 0, 77 }, { 1, 0 }, { 2, 188 }, { 3, 195 }, { 4, 194 }, { 5, 242 }, { 6, 242 }, { 7, 77 },
        { -1, 77 }, { -2, 77 }, { 11, 77 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Room room;
        game::Game& g = turn(room);
        g.time = 0; // applied on the room-entry frame too
        g.i7 = 77;
        g.i20 = c.state;
        game::enemy_shots_and_hazards(g);
        EXPECT_EQ(g.i7, c.object);
    }
}

TEST(EnemyShotAgainstHero, BoxEdgesAreStrictAndAnySlotKills)
{
    struct Case {
        int32_t x, y, kind, sprite, time;
        bool dies;
    };
    // Picture 15's box is x + 8 .. x + 34, y + 10 .. y + 40; the hero's body is 208 .. 224 across
    // and 100 .. 184 down.
    const Case cases[] = {
        { 174, 100, 22, 1, 1, false }, { 175, 100, 22, 1, 1, true }, { 215, 100, 22, 1, 1, true },
        { 216, 100, 22, 1, 1, false }, { 200, 60, 22, 1, 1, false }, { 200, 61, 22, 1, 1, true },
        { 200, 173, 22, 1, 1, true }, { 200, 174, 22, 1, 1, false },
        { 200, 100, -2, 1, 1, true }, // in its impact: kills, and starts the impact again
        { 200, 100, 0, 1, 1, true }, // a free slot left in place
        { 200, 100, 22, 27, 1, true }, { 200, 100, 22, 28, 1, false },
        { 200, 100, 22, 1, 0, false }, // the room-entry frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " kind " << c.kind);
        Room room;
        game::Game& g = turn(room);
        g.time = c.time;
        g.i8 = c.x;
        g.i8b = c.y;
        g.i8f = c.kind;
        g.i8g = 15;
        g.xpos = g.xpos2 = 192;
        g.ypos = g.ypos2 = 100;
        g.player_sprite = c.sprite;
        game::enemy_shots_and_hazards(g);
        EXPECT_EQ(g.death, c.dies ? 1 : 0);
        EXPECT_EQ(g.i8f, c.dies ? -3 : c.kind);
        EXPECT_EQ(g.booms[20].boom, c.dies ? 1 : 0);
        if (c.dies) {
            EXPECT_EQ(g.booms[20].frame, 9);
            EXPECT_EQ(g.booms[20].x, c.x);
            EXPECT_EQ(g.booms[20].y, c.y);
        }
        // The box of the shot's picture stays for the wall test of the same turn.
        EXPECT_EQ(g.npcx1, 8);
        EXPECT_EQ(g.npcy2, 40);
        EXPECT_EQ(g.npxd, 40);
    }
}

TEST(EnemyShotAgainstHero, APictureOutsideTheStripKeepsTheLastBox)
{
    for (int32_t picture : { -1, 24, 1700 }) {
        SCOPED_TRACE(picture);
        Room room;
        game::Game& g = turn(room);
        g.i8g = 17;
        game::enemy_shots_and_hazards(g);
        g.i8g = picture;
        game::enemy_shots_and_hazards(g);
        EXPECT_EQ(g.npxd, 4);
        EXPECT_EQ(g.npyd, 40);
        EXPECT_EQ(g.npcx1, 3);
        EXPECT_EQ(g.npcx2, 44);
        EXPECT_EQ(g.npcy1, 28);
        EXPECT_EQ(g.npcy2, 34);
    }
}

TEST(HazardsInThePass, NothingKillsOnTheRoomEntryFrameButFatesShow)
{
    Room room;
    room.g().hotba = 1;
    room.cell(4, 5).f5 = 13; // timed hazard where the hero stands
    room.cell(4, 5).f4_time2 = 20;
    room.cell(2, 2).f4 = 5;
    room.cell(2, 2).zatichka3 = 1; // a walker shot on an earlier visit
    room.hero(192, 144);
    room.enter();
    EXPECT_EQ(room.g().death, 0);
    EXPECT_EQ(room.cell(2, 2).f4, 0);
    room.pass();
    EXPECT_EQ(room.g().death, 1);
}

TEST(HazardsInThePass, TheFirstHitWins)
{
    Room room;
    room.g().hotba = 1;
    room.cell(4, 5).f5 = 13; // cell 44 kills first, with no explosion
    room.cell(4, 5).f4_time2 = 20;
    room.cell(4, 6).f4 = 33; // cell 45 would remove itself and start slot 20
    room.hero(215, 144);
    room.enter().pass();
    EXPECT_EQ(room.g().death, 1);
    EXPECT_EQ(room.g().booms[20].boom, 0);
    EXPECT_EQ(room.cell(4, 6).zatichka3, 0);
    EXPECT_NE(room.cell(4, 6).f4, 0);
}

TEST(HazardsInThePass, AVerticalGunsShotKillsTheHeroBelow)
{
    Room room;
    room.g().hotba = 1;
    room.cell(2, 5).f4 = 203; // left 192, top 48: fires down from y 86
    room.cell(2, 5).f4_time2 = 3;
    room.hero(192, 100);
    room.enter().pass();
    EXPECT_EQ(room.g().death, 0);
    room.pass(); // the counter reaches the period: the shot starts over the hero
    EXPECT_EQ(room.g().death, 1);
    EXPECT_EQ(room.g().booms[20].boom, 1);
    EXPECT_EQ(room.g().booms[20].x, 196);
    EXPECT_EQ(room.g().booms[20].y, 86);
    EXPECT_EQ(room.cell(2, 5).px_go, -2); // impact, one step on at the end of the turn
}

TEST(HazardsInThePass, AnEmittersShotStopsAtTheWallByItsPicture)
{
    Room room;
    room.plane1({
        ".............",
        "..#..........",
        ".............",
        ".............",
        ".............",
        ".............",
        ".............",
        ".............",
    });
    room.cell(2, 8).f4 = 200; // left 336, top 48: shots start at x 300, flying left
    room.cell(2, 8).f4_time2 = 2;
    room.enter();
    int frames = 0;
    while (room.cell(2, 9).px_go >= 0 && frames < 200) {
        room.pass();
        ++frames;
    }
    ASSERT_LT(room.cell(2, 9).px_go, 0);
    EXPECT_EQ(room.cell(2, 9).px, 96 + 40); // the tile's left edge plus picture 15's offset
    EXPECT_EQ(room.cell(2, 9).py, 48);
}

} // namespace
