// The enemy shot's picture and the cell animations: each animated value is run through real room
// entries and cell passes and its shown values are compared with the loop it must play.
#include "enemies_fixture.h"
#include "game/enemies/enemy_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using enemies_test::Room;

namespace {

// Every Rnd returns `value` while this lives.
struct FixedRnd {
    explicit FixedRnd(float value) { pl::test::FixRnd(value); }
    ~FixedRnd() { pl::test::FixRnd(NAN); }
};

enum class P { P2, P3, P4 };

int32_t& planeOf(rooms::Cell& c, P p) { return p == P::P2 ? c.f3 : p == P::P3 ? c.f4 : c.f5; }

struct Run {
    int32_t value, frames;
};

struct Loop {
    const char* name;
    P plane;
    int32_t placed, time2;
    std::vector<Run> cycle;
};

std::vector<int32_t> expand(const std::vector<Run>& runs)
{
    std::vector<int32_t> out;
    for (const Run& r : runs)
        out.insert(out.end(), r.frames, r.value);
    return out;
}

std::string text(const std::vector<int32_t>& v)
{
    std::string s;
    for (int32_t x : v)
        s += std::to_string(x) + " ";
    return s;
}

// The values shown frame by frame, after enough frames for every start-up to have passed, make
// up the loop, in some phase.
TEST(CellAnimations, EveryAnimatedValuePlaysItsLoop)
{
    const Loop loops[] = {
        { "teleporter tile", P::P2, 1, 0, { { 1, 5 }, { 2, 5 } } },
        { "teleporter object", P::P3, 221, 3, { { 221, 5 }, { 222, 5 } } },
        { "open exit", P::P2, 3, 0, { { 3, 3 }, { 4, 3 } } },
        { "weapon item", P::P2, 5, 0, { { 5, 5 }, { 6, 5 } } },
        { "energy item", P::P3, 209, 0, { { 209, 5 }, { 210, 5 } } },
        { "chip item", P::P2, 7, 0, { { 7, 5 }, { 8, 5 } } },
        { "block 252", P::P2, 252, 0, { { 253, 3 }, { 252, 15 } } },
        { "block 254", P::P2, 254, 0, { { 254, 5 }, { 255, 5 } } },
        { "block 367", P::P2, 367, 0, { { 367, 5 }, { 368, 5 } } },
        { "block 369", P::P2, 369, 0, { { 369, 5 }, { 370, 5 } } },
        { "object 293", P::P3, 293, 0, { { 293, 5 }, { 294, 5 } } },
        { "tile 236", P::P2, 236, 0, { { 236, 65 }, { 237, 64 } } },
        { "tile 238", P::P2, 238, 0, { { 238, 5 }, { 239, 5 } } },
        { "tile 240", P::P2, 240, 0, { { 246, 2 }, { 247, 2 }, { 248, 2 }, { 247, 2 }, { 246, 2 }, { 240, 110 } } },
        { "hazard 37", P::P3, 39, 0,
            { { 38, 1 }, { 39, 1 }, { 40, 1 }, { 41, 1 }, { 40, 1 }, { 39, 1 }, { 38, 1 }, { 37, 11 } } },
        { "hazard 33", P::P3, 33, 0, { { 33, 2 }, { 34, 2 }, { 35, 2 }, { 36, 2 }, { 35, 2 }, { 34, 2 } } },
        { "shootable 43", P::P3, 43, 0, { { 43, 3 }, { 44, 3 }, { 45, 3 }, { 44, 3 } } },
        { "intercom", P::P3, 216, 0, { { 217, 9 }, { 216, 9 } } },
        { "hazard 64", P::P3, 64, 0, { { 64, 2 }, { 65, 2 }, { 66, 17 }, { 65, 2 } } },
        { "hazard 67", P::P3, 67, 0, { { 67, 2 }, { 68, 2 }, { 69, 5 }, { 68, 2 } } },
        { "hazard 70", P::P3, 70, 0, { { 70, 2 }, { 71, 2 }, { 72, 5 }, { 71, 2 } } },
        { "shootable 74", P::P3, 74, 0, { { 74, 1 }, { 75, 1 }, { 76, 1 } } },
        { "hazard 77", P::P3, 77, 0,
            { { 78, 1 }, { 79, 1 }, { 80, 1 }, { 81, 1 }, { 82, 7 }, { 81, 1 }, { 80, 1 }, { 79, 1 }, { 78, 1 },
                { 77, 41 } } },
        { "hazard 83", P::P3, 83, 0,
            { { 84, 1 }, { 85, 1 }, { 86, 1 }, { 87, 1 }, { 88, 7 }, { 87, 1 }, { 86, 1 }, { 85, 1 }, { 84, 1 },
                { 83, 41 } } },
        { "hazard 89", P::P3, 89, 0,
            { { 89, 1 }, { 90, 1 }, { 91, 1 }, { 92, 1 }, { 93, 1 }, { 94, 1 }, { 95, 1 }, { 96, 1 } } },
        { "timed hazard", P::P4, 11, 0, { { 12, 9 }, { 13, 34 }, { 12, 9 }, { 11, 18 } } },
        { "hazard 101", P::P3, 104, 0,
            { { 102, 1 }, { 103, 1 }, { 104, 1 }, { 105, 1 }, { 106, 1 }, { 105, 1 }, { 104, 1 }, { 103, 1 },
                { 102, 1 }, { 101, 21 } } },
        { "hazard 107", P::P3, 107, 0,
            { { 108, 1 }, { 109, 1 }, { 110, 1 }, { 111, 1 }, { 112, 1 }, { 111, 1 }, { 110, 1 }, { 109, 1 },
                { 108, 1 }, { 107, 21 } } },
        { "hazard 113", P::P3, 113, 0, { { 114, 1 }, { 115, 1 }, { 116, 1 }, { 117, 1 }, { 118, 1 }, { 113, 33 } } },
        { "shootable 128", P::P3, 128, 0, { { 128, 2 }, { 129, 2 }, { 130, 2 }, { 131, 2 }, { 132, 2 }, { 133, 2 } } },
        { "shootable 135", P::P3, 135, 0, { { 135, 2 }, { 136, 2 }, { 137, 2 }, { 138, 2 }, { 139, 2 }, { 140, 2 } } },
        { "shootable 142", P::P3, 142, 0, { { 142, 2 }, { 143, 2 }, { 144, 2 }, { 145, 2 }, { 146, 2 }, { 147, 2 } } },
        { "shootable 149", P::P3, 149, 0, { { 149, 2 }, { 150, 2 }, { 151, 2 }, { 152, 2 }, { 153, 2 }, { 154, 2 } } },
        { "object 157", P::P3, 157, 0,
            { { 159, 1 }, { 160, 1 }, { 161, 1 }, { 162, 1 }, { 163, 17 }, { 162, 1 }, { 161, 1 }, { 160, 1 },
                { 159, 1 }, { 158, 1 }, { 157, 17 } } },
        { "hazard 164", P::P3, 164, 0,
            { { 165, 1 }, { 166, 1 }, { 167, 1 }, { 168, 1 }, { 169, 1 }, { 168, 1 }, { 167, 1 }, { 166, 1 },
                { 165, 1 }, { 164, 14 } } },
        { "hazard 170", P::P3, 170, 0, { { 171, 2 }, { 172, 2 }, { 173, 2 }, { 174, 2 }, { 175, 2 }, { 170, 28 } } },
        { "hazard 176", P::P3, 176, 0,
            { { 177, 1 }, { 178, 1 }, { 179, 1 }, { 180, 9 }, { 179, 1 }, { 178, 1 }, { 177, 1 }, { 176, 33 } } },
        { "hazard 181", P::P3, 181, 0,
            { { 186, 1 }, { 185, 1 }, { 184, 1 }, { 183, 1 }, { 182, 1 }, { 181, 1 }, { 182, 1 }, { 183, 1 },
                { 184, 1 }, { 185, 1 }, { 186, 1 }, { 187, 1 } } },
        { "hazard 196", P::P3, 196, 0, { { 196, 1 }, { 197, 1 }, { 198, 1 }, { 199, 1 }, { 198, 1 }, { 197, 1 } } },
        { "hazard 204", P::P3, 290, 0,
            { { 204, 1 }, { 205, 1 }, { 206, 1 }, { 207, 1 }, { 208, 32 }, { 207, 1 }, { 206, 1 }, { 205, 1 },
                { 204, 1 }, { 290, 18 } } },
        { "hazard tile 333", P::P2, 333, 0,
            { { 334, 1 }, { 335, 1 }, { 336, 1 }, { 337, 1 }, { 338, 1 }, { 337, 1 }, { 336, 1 }, { 335, 1 },
                { 334, 1 }, { 333, 14 } } },
        { "hazard tile 339", P::P2, 339, 0,
            { { 340, 1 }, { 341, 1 }, { 342, 1 }, { 343, 9 }, { 342, 1 }, { 341, 1 }, { 340, 1 }, { 339, 33 } } },
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.name);
        Room room;
        rooms::Cell& c = room.cell(4, 6);
        planeOf(c, loop.plane) = loop.placed;
        c.f4_time2 = loop.time2;
        room.enter().passes(300);
        const std::vector<int32_t> cycle = expand(loop.cycle);
        std::vector<int32_t> seen;
        for (size_t f = 0; f < 2 * cycle.size(); ++f)
            seen.push_back(planeOf(room.pass().cell(4, 6), loop.plane));
        // Find the phase, then the whole two loops must match it.
        bool matched = false;
        for (size_t phase = 0; phase < cycle.size() && !matched; ++phase) {
            matched = true;
            for (size_t f = 0; f < seen.size() && matched; ++f)
                matched = seen[f] == cycle[(phase + f) % cycle.size()];
        }
        EXPECT_TRUE(matched) << "seen: " << text(seen) << "\nloop: " << text(cycle);
    }
}

// Values shown from the room-entry frame on, for the sequences whose start or phase matters.
TEST(CellAnimations, StartsAndPhases)
{
    struct Case {
        const char* name;
        P plane;
        int32_t placed, time2;
        int row;
        std::vector<int32_t> shown; // from the room-entry frame on
    };
    const Case cases[] = {
        // Each row of these hazards starts one frame after the row above.
        { "hazard 37 in row 2", P::P3, 41, 0, 2, { 37, 37, 37, 38, 39 } },
        { "hazard 37 in row 3", P::P3, 41, 0, 3, { 37, 37, 37, 37, 38, 39 } },
        // A negative time parameter delays the first step.
        { "hazard 33 delayed", P::P3, 33, -4, 1, { 33, 33, 33, 33, 33, 33, 33, 34, 34, 35 } },
        // The timed hazard starting at 9 shows 13 from the room-entry frame on.
        { "timed hazard at 9", P::P4, 11, 9, 1, { 13, 13, 13 } },
        // An intercom whose timer starts past its steps never changes.
        { "intercom at 20", P::P3, 217, 20, 1, std::vector<int32_t>(60, 217) },
        // The room-entry frame sets these to their rest picture whatever was placed.
        { "hazard 101 entry", P::P3, 105, 0, 1, { 101, 102, 103 } },
        { "teleporter tile entry", P::P2, 1, 37, 1, { 2, 1, 1, 1, 1, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        rooms::Cell& cell = room.cell(c.row, 6);
        planeOf(cell, c.plane) = c.placed;
        cell.f4_time2 = c.time2;
        room.enter();
        std::vector<int32_t> seen { planeOf(room.cell(c.row, 6), c.plane) };
        while (seen.size() < c.shown.size())
            seen.push_back(planeOf(room.pass().cell(c.row, 6), c.plane));
        EXPECT_EQ(text(seen), text(c.shown));
    }
}

TEST(CellAnimations, TeleporterTilesAndObjectsBlinkInStep)
{
    Room room;
    room.cell(1, 1).f3 = 1;
    room.cell(1, 1).f4_time2 = 0;
    room.cell(2, 5).f3 = 2;
    room.cell(2, 5).f4_time2 = 13;
    room.cell(3, 2).f4 = 221;
    room.cell(3, 2).f4_time2 = 4;
    room.cell(8, 13).f4 = 222;
    room.cell(8, 13).f4_time2 = -70;
    room.enter();
    for (int f = 0; f < 60; ++f) {
        SCOPED_TRACE(f);
        const int tile = room.cell(1, 1).f3;
        EXPECT_EQ(room.cell(2, 5).f3, tile);
        EXPECT_EQ(room.cell(3, 2).f4, tile + 220);
        EXPECT_EQ(room.cell(8, 13).f4, tile + 220);
        room.pass();
    }
    // The object counts on its time parameter, which the cell keeps.
    EXPECT_GE(room.cell(3, 2).f4_time2, 0);
    EXPECT_LE(room.cell(3, 2).f4_time2, 20);
}

TEST(CellAnimations, RandomPhaseTilesDrawTheirPhaseOnEntryOnly)
{
    Room room;
    room.cell(2, 2).f3 = 236;
    room.cell(2, 3).f3 = 240;
    {
        FixedRnd r(100.9f); // 236: timer 100; 240: within 0 .. 119, so also 100
        room.enter();
    }
    EXPECT_EQ(room.cell(2, 2).f3, 237); // 100 is past 65
    EXPECT_EQ(room.cell(2, 3).f3, 240);
    room.passes(19); // timers 119
    EXPECT_EQ(room.cell(2, 3).f3, 240);
    room.pass(); // 120: tile 240 restarts its loop at 246
    EXPECT_EQ(room.cell(2, 3).f3, 246);
    EXPECT_EQ(room.cell(2, 3).f3_time, 1);
    room.passes(8); // 128
    EXPECT_EQ(room.cell(2, 2).f3, 237);
    room.pass(); // 129: back to 236 and the timer restarts
    EXPECT_EQ(room.cell(2, 2).f3, 236);
    EXPECT_EQ(room.cell(2, 2).f3_time, 1);
}

TEST(CellAnimations, SequencesInOneCellShareTheTimer)
{
    // Alone the intercom changes at timer 10; with a 252 block restarting the cell's timer at
    // -15 whenever it reaches 3, the timer never gets there.
    for (bool withBlock : { false, true }) {
        SCOPED_TRACE(withBlock);
        Room room;
        room.cell(5, 5).f4 = 217;
        if (withBlock)
            room.cell(5, 5).f3 = 252;
        room.enter();
        bool changed = false;
        for (int f = 0; f < 40; ++f)
            changed |= room.pass().cell(5, 5).f4 != 217;
        EXPECT_EQ(changed, !withBlock);
    }
}

TEST(CellAnimations, FlickerTileFlickersOnlyOnceTheObjectIsGone)
{
    struct Case {
        int32_t state;
        float rnd;
        int switchesIn20;
    };
    const Case cases[] = {
        { 0, 0.0f, 0 }, // object present: never
        { 1, 0.0f, 20 }, // any timer above 0 passes: every frame
        { 3, 4.5f, 4 }, // a replaced object counts too; with no luck it switches at timer 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.rnd);
        FixedRnd r(c.rnd);
        Room room;
        room.cell(3, 3).f3 = 62;
        room.cell(3, 3).zatichka3 = c.state;
        room.enter();
        int switches = 0;
        int32_t last = room.cell(3, 3).f3;
        for (int f = 0; f < 20; ++f) {
            const int32_t now = room.pass().cell(3, 3).f3;
            switches += now != last;
            last = now;
        }
        EXPECT_EQ(switches, c.switchesIn20);
    }
}

TEST(CellAnimations, CountersAdvanceAfterTheSequences)
{
    for (int32_t time2 : { -3, 0, 1, 7 }) {
        SCOPED_TRACE(time2);
        Room room;
        room.cell(6, 6).f4_time2 = time2;
        room.enter().passes(9);
        EXPECT_EQ(room.cell(6, 6).f3_time, time2 + 10);
        EXPECT_EQ(room.cell(6, 6).f4_fire, time2 >= 1 ? 10 : 0);
    }
}

TEST(CellAnimations, Objects246To248And295KeepTheirValueAndRestartTheTimerAt133)
{
    for (int32_t object : { 246, 248, 295 }) {
        SCOPED_TRACE(object);
        Room room;
        room.cell(7, 2).f4 = object;
        room.enter().passes(133); // timer 133 in the last turn: restarted at -1, then 0
        EXPECT_EQ(room.cell(7, 2).f3_time, 0);
        for (int f = 0; f < 140; ++f)
            EXPECT_EQ(room.pass().cell(7, 2).f4, object);
        EXPECT_EQ(room.cell(7, 2).f3_time, 140 - 134);
    }
}

// The picture choice alone, on the working copy: the object's row, then the kind's over it,
// else the picture of the previous turn.
TEST(ShotPictures, ObjectRowThenKindRow)
{
    struct Case {
        int32_t object, kind, before, after;
    };
    const Case cases[] = {
        { 5, 0, 9, 0 }, // family-1 walker walking left
        { 20, 0, 9, 1 },
        { 46, 0, 9, 3 },
        { 47, 0, 9, 19 }, // the later row wins
        { 54, 0, 9, 20 },
        { 97, 0, 9, 11 },
        { 100, 0, 9, 10 },
        { 119, 0, 9, 13 },
        { 203, 0, 9, 18 },
        { 5, 1, 9, 1 }, // turned while its shot flies: the shot keeps its look
        { 60, 13, 2, 9 },
        { 0, 22, 3, 15 }, // an emitter's shot in a cell with no object
        { 14, 17, 3, 22 },
        { 0, 26, 3, 3 }, // the fast emitter's shot gets no picture here
        { 0, 0, 7, 7 }, // no shooter, no kind: kept
        { 0, 9, 4, 4 }, // gun 46's shot after the gun is gone
        { 28, 3, 11, 2 }, // the flyer's bomb takes the flyer's row
        { 5, -3, 6, 0 }, // an impact takes the object's row
        { 0, -2, 6, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.object << " kind " << c.kind);
        Room room;
        game::Game& g = room.g();
        g.i7 = c.object;
        g.i8f = c.kind;
        g.i8g = c.before;
        game::shot_pictures_and_animations(g);
        EXPECT_EQ(g.i8g, c.after);
    }
}

TEST(ShotPictures, KeptAcrossARoomChange)
{
    Room room;
    room.cell(2, 2).pf = 14;
    room.enter().passes(3);
    EXPECT_EQ(room.cell(2, 2).pf, 14);
}

} // namespace
