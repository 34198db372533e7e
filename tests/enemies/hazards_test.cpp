// What kills the hero: the cell's enemy shot by the box of its picture, and the contact hazards
// by their boxes, each tried on one cell turn's working copy; then the first-hit rule, the
// room-entry frame and the shot boxes at work in real cell passes.
#include "enemies_fixture.h"
#include "game/enemies/enemy_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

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

// ---- the contact hazard table, row by row, as the rules give it -----------------------------

namespace {

// The hero's own place is 5 px right of and 3 px below his picture's, so that every range is
// seen to be measured from the one the table names.
constexpr int32_t kOwnDx = 5, kOwnDy = 3;
// The cell's object is 6 px right of the cell's left edge (X = L + 6), the block 10 px below its
// top (Y = T + 10), with a debris correction of 9.
constexpr int32_t kL = 192, kT = 144, kObjDx = 6, kObjDy = 10, kDebris = 9;

enum class H { X2, X, Y2, Y }; // ends of a hero range: xpos2, xpos, ypos2, ypos
struct HeroSpan {
    H lo_from;
    int32_t lo;
    H hi_from;
    int32_t hi;
};
enum class O { X, L, T, Y }; // ends of an object range
struct ObjSpan {
    O from;
    int32_t lo, hi;
};
enum class BX { Hero, X, L };
enum class BY { Hero, T, Debris }; // Debris: Y + prp3
struct Blast {
    int slot; // 0: none
    int32_t frame;
    BX x;
    BY y;
    int32_t dy;
};
enum class If { Always, Timer, TileNotShot };

struct HazardRow {
    Where where;
    int32_t low, high;
    If only;
    int32_t a, b; // timer a to b
    HeroSpan hero_across;
    ObjSpan across;
    HeroSpan hero_down;
    ObjSpan down;
    Blast blast;
    int32_t state; // 0: left as it was
    bool late; // kills while the hero's picture is below 34, not only below 28
};

constexpr HeroSpan body { H::X2, 16, H::X2, 32 };
constexpr HeroSpan bodyDown { H::Y2, 0, H::Y2, 84 };
constexpr HeroSpan standing { H::Y, 0, H::Y, 84 };
constexpr HeroSpan spike { H::X2, 8, H::X, 32 };
constexpr HeroSpan feet { H::X, 16, H::X, 32 };
constexpr HeroSpan x2(int32_t lo, int32_t hi) { return { H::X2, lo, H::X2, hi }; }
constexpr ObjSpan oX(int32_t lo, int32_t hi) { return { O::X, lo, hi }; }
constexpr ObjSpan oL(int32_t lo, int32_t hi) { return { O::L, lo, hi }; }
constexpr ObjSpan oT(int32_t lo, int32_t hi) { return { O::T, lo, hi }; }
constexpr ObjSpan oY(int32_t lo, int32_t hi) { return { O::Y, lo, hi }; }
constexpr Blast none { 0, 0, BX::Hero, BY::Hero, 0 };
constexpr Blast hero { 1, 9, BX::Hero, BY::Hero, 0 };
constexpr Blast heroPlus(int32_t dy) { return { 1, 9, BX::Hero, BY::Hero, dy }; }
constexpr Blast at(int slot, int32_t frame, BX x, BY y, int32_t dy) { return { slot, frame, x, y, dy }; }

constexpr HazardRow obj(
    int32_t low, int32_t high, HeroSpan ha, ObjSpan oa, HeroSpan hd, ObjSpan od, Blast b, int32_t state = 0)
{
    return { Where::Object, low, high, If::Always, 0, 0, ha, oa, hd, od, b, state, false };
}
constexpr HazardRow start(
    int32_t low, int32_t high, HeroSpan ha, ObjSpan oa, HeroSpan hd, ObjSpan od, Blast b, int32_t state = 0)
{
    HazardRow r = obj(low, high, ha, oa, hd, od, b, state);
    r.where = Where::AtTurnStart;
    return r;
}
constexpr HazardRow on(Where w, HazardRow r)
{
    r.where = w;
    return r;
}
constexpr HazardRow timer(int32_t a, int32_t b, HazardRow r)
{
    r.only = If::Timer;
    r.a = a;
    r.b = b;
    return r;
}
constexpr HazardRow notShot(HazardRow r)
{
    r.only = If::TileNotShot;
    return r;
}
constexpr HazardRow late(HazardRow r)
{
    r.late = true;
    return r;
}

// All 72 rows, in the table's order.
constexpr HazardRow kHazardRows[] = {
    obj(1, 25, x2(-31, 31), oX(0, 0), bodyDown, oT(20, 40), at(20, 0, BX::X, BY::T, 0), 1),
    obj(27, 28, x2(-21, 21), oX(0, 0), bodyDown, oT(20, 38), at(20, 0, BX::X, BY::T, 0), 1),
    obj(38, 38, x2(12, 36), oL(14, 34), bodyDown, oT(0, 48), hero),
    obj(39, 39, x2(12, 36), oL(12, 36), bodyDown, oT(0, 48), hero),
    obj(40, 40, x2(12, 36), oL(10, 38), bodyDown, oT(0, 48), hero),
    obj(41, 41, x2(12, 36), oL(8, 40), bodyDown, oT(0, 48), hero),
    obj(33, 36, x2(20, 28), oL(0, 48), standing, oT(40, 48), at(20, 0, BX::L, BY::T, 16), 1),
    obj(55, 62, body, oX(0, 48), bodyDown, oT(20, 38), at(1, 9, BX::X, BY::T, 0), 1),
    obj(64, 66, body, oX(2, 46), standing, oT(38, 48), at(1, 9, BX::X, BY::T, 16), 1),
    obj(67, 69, body, oX(10, 38), bodyDown, oT(18, 48), heroPlus(36)),
    obj(70, 72, body, oX(10, 38), bodyDown, oT(0, 22), hero),
    obj(73, 73, body, oX(16, 38), bodyDown, oY(18, 42), at(1, 9, BX::X, BY::Debris, 0), -2),
    obj(78, 78, body, oX(2, 46), bodyDown, oT(0, 16), hero),
    obj(79, 79, body, oX(2, 46), bodyDown, oT(0, 24), hero),
    obj(80, 80, body, oX(2, 46), bodyDown, oT(0, 32), hero),
    obj(81, 81, body, oX(2, 46), bodyDown, oT(0, 40), hero),
    obj(82, 82, body, oX(2, 46), bodyDown, oT(0, 48), hero),
    obj(84, 84, spike, oX(0, 16), bodyDown, oT(2, 46), heroPlus(48)),
    obj(85, 85, spike, oX(0, 24), bodyDown, oT(2, 46), heroPlus(48)),
    obj(86, 86, spike, oX(0, 32), bodyDown, oT(2, 46), heroPlus(48)),
    obj(87, 87, spike, oX(0, 40), bodyDown, oT(2, 46), heroPlus(48)),
    obj(88, 88, spike, oX(0, 48), bodyDown, oT(2, 46), heroPlus(48)),
    obj(89, 89, body, oX(4, 44), bodyDown, oT(8, 40), none),
    obj(90, 90, body, oX(6, 42), bodyDown, oT(6, 42), none),
    obj(91, 91, body, oX(10, 38), bodyDown, oT(4, 44), none),
    obj(92, 92, body, oX(18, 28), bodyDown, oT(2, 46), none),
    obj(93, 93, body, oX(22, 26), bodyDown, oT(0, 48), none),
    obj(94, 94, body, oX(18, 28), bodyDown, oT(2, 46), none),
    obj(95, 95, body, oX(10, 38), bodyDown, oT(4, 44), none),
    obj(96, 96, body, oX(6, 42), bodyDown, oT(6, 42), none),
    obj(102, 106, body, oX(2, 46), bodyDown, oT(4, 44), hero),
    timer(1, 1, obj(101, 101, body, oX(2, 46), bodyDown, oT(4, 44), hero)),
    obj(108, 112, body, oX(4, 44), bodyDown, oT(2, 46), hero),
    timer(1, 1, obj(107, 107, body, oX(4, 44), bodyDown, oT(2, 46), hero)),
    obj(115, 118, body, oX(4, 44), standing, oT(32, 48), hero),
    obj(119, 126, body, oX(0, 48), bodyDown, oT(20, 48), hero),
    obj(165, 165, x2(12, 36), oL(22, 26), bodyDown, oT(0, 48), hero),
    obj(166, 166, x2(12, 36), oL(18, 30), bodyDown, oT(0, 48), hero),
    obj(167, 167, x2(12, 36), oL(14, 34), bodyDown, oT(0, 48), hero),
    obj(168, 168, x2(12, 36), oL(10, 38), bodyDown, oT(0, 48), hero),
    obj(169, 169, x2(12, 36), oL(8, 40), bodyDown, oT(0, 48), hero),
    timer(36, 36, obj(170, 170, body, oX(18, 28), bodyDown, oT(30, 48), hero)),
    obj(171, 171, body, oX(18, 28), bodyDown, oT(30, 48), hero),
    obj(172, 172, body, oX(14, 30), bodyDown, oT(8, 48), hero),
    obj(173, 173, body, oX(14, 30), bodyDown, oT(4, 40), hero),
    obj(174, 174, body, oX(12, 32), bodyDown, oT(0, 34), hero),
    obj(175, 175, body, oX(12, 32), bodyDown, oT(0, 16), hero),
    obj(179, 179, body, oX(12, 36), bodyDown, oT(12, 36), hero),
    obj(180, 180, body, oX(10, 38), bodyDown, oT(10, 38), hero),
    start(181, 187, body, oX(0, 48), standing, oT(30, 48), at(1, 9, BX::X, BY::T, 8), 2),
    start(190, 190, body, oX(4, 42), { H::Y2, 20, H::Y2, 84 }, oY(26, 36), at(1, 9, BX::X, BY::Debris, 0), -2),
    start(191, 191, body, oX(4, 42), bodyDown, oY(38, 48), at(1, 9, BX::X, BY::Debris, 0), -2),
    start(196, 199, body, oX(-2, 50), standing, oT(30, 48), at(1, 9, BX::X, BY::T, 8), 1),
    start(200, 201, body, oX(-2, 50), bodyDown, oT(20, 40), hero),
    start(202, 203, body, oX(6, 44), bodyDown, oT(0, 48), hero),
    late(timer(0, 0, obj(290, 290, feet, oX(6, 42), standing, oT(44, 48), hero))),
    late(obj(204, 204, feet, oX(6, 42), standing, oT(44, 48), hero)),
    obj(205, 205, feet, oX(6, 42), standing, oT(40, 48), hero),
    obj(206, 206, feet, oX(6, 42), standing, oT(32, 48), hero),
    obj(207, 207, feet, oX(6, 42), standing, oT(18, 48), hero),
    obj(208, 208, feet, oX(6, 42), standing, oT(8, 48), hero),
    obj(29, 30, x2(8, 36), oL(24, 28), bodyDown, oT(16, 38), none),
    obj(31, 31, x2(-8, 36), oL(24, 28), bodyDown, oT(16, 38), none),
    on(Where::Plane4, obj(13, 13, body, oL(-2, 50), bodyDown, oT(0, 48), none)),
    on(Where::Plane4, timer(37, 51, obj(12, 12, body, oL(-2, 50), bodyDown, oT(0, 48), none))),
    on(Where::Plane2, obj(334, 334, body, oX(22, 26), bodyDown, oT(0, 48), hero)),
    on(Where::Plane2, obj(335, 335, body, oX(18, 30), bodyDown, oT(0, 48), hero)),
    on(Where::Plane2, obj(336, 336, body, oX(14, 34), bodyDown, oT(0, 48), hero)),
    on(Where::Plane2, obj(337, 337, body, oX(10, 38), bodyDown, oT(0, 48), hero)),
    on(Where::Plane2, obj(338, 338, body, oX(8, 40), bodyDown, oT(0, 48), hero)),
    on(Where::Plane2, notShot(obj(342, 342, body, oX(12, 36), bodyDown, oT(12, 36), hero))),
    on(Where::Plane2, notShot(obj(343, 343, body, oX(10, 38), bodyDown, oT(10, 38), hero))),
};
static_assert(std::size(kHazardRows) == 72);

int32_t objectOrigin(O from)
{
    switch (from) {
    case O::X:
        return kL + kObjDx;
    case O::L:
        return kL;
    case O::T:
        return kT;
    case O::Y:
        break;
    }
    return kT + kObjDy;
}

int32_t ownShift(H from) { return from == H::X ? kOwnDx : from == H::Y ? kOwnDy : 0; }

// The picture positions (xpos2 or ypos2) at which the hero's range meets the object's: the open
// interval (first, last).
std::pair<int32_t, int32_t> meeting(const HeroSpan& h, const ObjSpan& o)
{
    const int32_t origin = objectOrigin(o.from);
    return { origin + o.lo - (h.hi + ownShift(h.hi_from)), origin + o.hi - (h.lo + ownShift(h.lo_from)) };
}

struct Turn {
    int32_t value, x2, y2, timer = 7, tile = 0, sprite = 1;
};

// One turn with the hero's picture at (x2, y2) and the row's field holding `value`.
game::Game& hazardTurn(Room& room, const HazardRow& row, const Turn& t)
{
    game::Game& g = turn(room);
    g.i7 = g.i4b = g.i4 = g.i5b = 0;
    switch (row.where) {
    case Where::Object:
        g.i7 = t.value;
        break;
    case Where::AtTurnStart:
        g.i4b = t.value;
        break;
    case Where::Plane2:
        g.i4 = t.value;
        break;
    case Where::Plane4:
        g.i5b = t.value;
        break;
    }
    g.i4a = t.timer;
    g.i5 = t.tile;
    g.i6 = kObjDx;
    g.i6a = kObjDy;
    g.prp3 = kDebris;
    g.xpos2 = t.x2;
    g.ypos2 = t.y2;
    g.xpos = t.x2 + kOwnDx;
    g.ypos = t.y2 + kOwnDy;
    g.player_sprite = t.sprite;
    game::enemy_shots_and_hazards(g);
    return g;
}

bool covered(Where where, int32_t value)
{
    for (const HazardRow& r : kHazardRows)
        if (r.where == where && value >= r.low && value <= r.high)
            return true;
    return false;
}

} // namespace

// Every row: its tested values kill with the hero anywhere strictly inside both ranges and at no
// place one step outside either; the explosion, the object state, the timer, tile and picture
// conditions; the values just outside the row do not kill.
TEST(ContactHazards, EveryRowOfTheTable)
{
    for (const HazardRow& row : kHazardRows) {
        const auto [ax, bx] = meeting(row.hero_across, row.across);
        const auto [ay, by] = meeting(row.hero_down, row.down);
        ASSERT_GE(bx - ax, 2);
        ASSERT_GE(by - ay, 2);
        const int32_t midX = (ax + bx) / 2, midY = (ay + by) / 2;
        const int32_t timer = row.only == If::Timer ? row.a : 7;
        for (int32_t value : { row.low, row.high }) {
            SCOPED_TRACE(testing::Message() << "value " << value);
            auto dies = [&](Turn t) {
                Room room;
                t.value = value;
                return hazardTurn(room, row, t).death == 1;
            };
            // The edges of both ranges, one axis at a time.
            EXPECT_FALSE(dies({ 0, ax, midY, timer }));
            EXPECT_TRUE(dies({ 0, ax + 1, midY, timer }));
            EXPECT_TRUE(dies({ 0, bx - 1, midY, timer }));
            EXPECT_FALSE(dies({ 0, bx, midY, timer }));
            EXPECT_FALSE(dies({ 0, midX, ay, timer }));
            EXPECT_TRUE(dies({ 0, midX, ay + 1, timer }));
            EXPECT_TRUE(dies({ 0, midX, by - 1, timer }));
            EXPECT_FALSE(dies({ 0, midX, by, timer }));

            // What the hit leaves.
            Room room;
            game::Game& g = hazardTurn(room, row, { value, midX, midY, timer });
            for (int s = 1; s <= 30; ++s) {
                SCOPED_TRACE(testing::Message() << "explosion slot " << s);
                EXPECT_EQ(g.booms[s].boom, s == row.blast.slot ? 1 : 0);
            }
            if (row.blast.slot != 0) {
                const Blast& b = row.blast;
                const int32_t x = b.x == BX::Hero ? midX + kOwnDx : b.x == BX::X ? kL + kObjDx : kL;
                const int32_t y = b.y == BY::Hero ? midY + kOwnDy : b.y == BY::T ? kT : kT + kObjDy + kDebris;
                EXPECT_EQ(g.booms[b.slot].frame, b.frame);
                EXPECT_EQ(g.booms[b.slot].x, x);
                EXPECT_EQ(g.booms[b.slot].y, y + b.dy);
            }
            EXPECT_EQ(g.i20, row.state);

            // The conditions.
            EXPECT_TRUE(dies({ 0, midX, midY, timer, 0, row.late ? 33 : 27 }));
            EXPECT_FALSE(dies({ 0, midX, midY, timer, 0, row.late ? 34 : 28 }));
            if (row.only == If::Timer) {
                EXPECT_TRUE(dies({ 0, midX, midY, row.b }));
                EXPECT_FALSE(dies({ 0, midX, midY, row.a - 1 }));
                EXPECT_FALSE(dies({ 0, midX, midY, row.b + 1 }));
            }
            EXPECT_EQ(dies({ 0, midX, midY, timer, 1 }), row.only != If::TileNotShot);
        }
        for (int32_t value : { row.low - 1, row.high + 1 }) {
            if (covered(row.where, value))
                continue;
            SCOPED_TRACE(testing::Message() << "value " << value << " next to the row " << row.low);
            Room room;
            EXPECT_EQ(hazardTurn(room, row, { value, midX, midY, timer }).death, 0);
        }
    }
}

// The enemy-shot picture table: each picture's impact offset and hit box.
TEST(EnemyShotAgainstHero, PictureTable)
{
    struct Row {
        int32_t npxd, npyd, npcx1, npcx2, npcy1, npcy2;
    };
    const Row rows[24] = {
        { 37, 0, 10, 36, 14, 26 },
        { -37, 0, 10, 36, 14, 26 },
        { 0, 0, 18, 30, 12, 34 },
        { 40, 0, 4, 42, 12, 34 },
        { -4, -30, 4, 34, 18, 30 },
        { -4, 30, 4, 34, 18, 30 },
        { 0, -40, 4, 44, 10, 40 },
        { -28, 0, 10, 28, 8, 48 },
        { 32, -8, 16, 28, 10, 38 },
        { -30, -8, 16, 28, 10, 38 },
        { 36, 0, 12, 38, 2, 46 },
        { 0, -34, 2, 46, 10, 36 },
        { -36, 2, 10, 36, 18, 30 },
        { 38, 2, 10, 36, 18, 30 },
        { 38, -4, 10, 34, 14, 30 },
        { 40, 0, 8, 34, 10, 40 },
        { -38, 0, 12, 38, 10, 40 },
        { 4, 40, 3, 44, 28, 34 },
        { 4, -36, 3, 44, 10, 16 },
        { -40, 0, 4, 42, 12, 34 },
        { 28, 0, 20, 38, 8, 48 },
        { -38, 0, 12, 38, 2, 46 },
        { 0, 38, 2, 46, 10, 36 },
        { -34, -4, 10, 34, 14, 30 },
    };
    for (int p = 0; p < 24; ++p) {
        SCOPED_TRACE(p);
        Room room;
        game::Game& g = turn(room);
        g.i8g = p;
        game::enemy_shots_and_hazards(g);
        const Row& r = rows[p];
        const int32_t got[] = { g.npxd, g.npyd, g.npcx1, g.npcx2, g.npcy1, g.npcy2 };
        const int32_t want[] = { r.npxd, r.npyd, r.npcx1, r.npcx2, r.npcy1, r.npcy2 };
        EXPECT_EQ(std::vector<int32_t>(got, got + 6), std::vector<int32_t>(want, want + 6));
    }
}
