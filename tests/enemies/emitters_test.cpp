// Timed emitters lending their shots to other cells' free slots, and the vertical guns, run
// through room entry and cell passes.
#include "enemies_fixture.h"
#include "support/silent_sound.h"
#include "game/enemies/enemy_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using enemies_test::Room;

namespace {

struct FixedRnd {
    explicit FixedRnd(float value) { pl::test::FixRnd(value); }
    ~FixedRnd() { pl::test::FixRnd(NAN); }
};

// Fills every slot of the room with a still shot (kind 7 has no motion) inside the room, so no
// slot is free.
void fillSlots(Room& room)
{
    for (int k = 1; k <= rooms::kCells; ++k) {
        room.cell(k).px_go = 7;
        room.cell(k).px = 300;
        room.cell(k).py = 200;
    }
}

int slotsOfKind(Room& room, int kind)
{
    int n = 0;
    for (int k = 1; k <= rooms::kCells; ++k)
        n += room.cell(k).px_go == kind;
    return n;
}

TEST(TimedEmitters, FirstShotGoesToTheNextCellInTheFrameTheCounterReachesThePeriod)
{
    FixedRnd r(-60.7f);
    Room room;
    const int m = rooms::cellIndex(3, 5); // left 192, top 96
    room.cell(m).f4 = 200;
    room.cell(m).f4_time2 = 10;
    room.enter().passes(8); // counter 9
    EXPECT_EQ(slotsOfKind(room, 22), 0);
    room.pass(); // counter 10 in the emitter's own turn; the next cell's slot takes the shot
    const rooms::Cell& next = room.cell(m + 1);
    EXPECT_EQ(next.px_go, 22);
    EXPECT_EQ(next.px, 192 - 36);
    EXPECT_EQ(next.py, 96);
    EXPECT_EQ(next.pf, 15);
    EXPECT_EQ(room.cell(m).f4_fire, -60); // truncated toward zero
    EXPECT_EQ(slotsOfKind(room, 22), 1);
    room.pass();
    EXPECT_EQ(next.px, 192 - 40); // it flies left, 4 px a turn
}

TEST(TimedEmitters, SpawnPointsKindsAndPictures)
{
    struct Case {
        int32_t emitter, kind, dx, picture;
    };
    const Case cases[] = { { 200, 22, -36, 15 }, { 201, 23, 36, 16 }, { 281, 26, 36, 16 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emitter);
        Room room;
        const int m = rooms::cellIndex(6, 7); // left 288, top 240
        room.cell(m).f4 = c.emitter;
        room.cell(m).f4_time2 = 50;
        room.enter();
        room.cell(m).f4_fire = 50; // due: the first cell of the next pass takes it
        room.pass();
        EXPECT_EQ(room.cell(1).px_go, c.kind);
        EXPECT_EQ(room.cell(1).px, 288 + c.dx);
        EXPECT_EQ(room.cell(1).py, 240);
        EXPECT_EQ(room.cell(1).pf, c.picture);
    }
}

TEST(TimedEmitters, ReArmByEmitterAndCell)
{
    struct Case {
        int32_t emitter;
        int cell;
        int32_t period;
        float rnd;
        int32_t counter;
    };
    const Case cases[] = {
        { 200, 20, 30, -50.5f, -50 },
        { 201, 90, 30, -79.9f, -79 },
        { 200, 8, 30, -81.5f, -81 }, // this one cell waits a little longer: -82 .. -80
        { 201, 8, 30, -81.5f, -80 }, // ... for the left-firing emitter only
        { 281, 5, 100, -10.5f, 89 }, // rows 1 to 3: the period plus -16 .. -8
        { 281, 39, 100, -10.5f, 89 },
        { 281, 40, 100, -18.5f, 81 }, // row 4: the period plus -20 .. -12
        { 281, 52, 100, -18.5f, 81 },
        { 281, 53, 100, -10.5f, -10 }, // rows 5 to 8: -16 .. -8
        { 281, 103, 100, -10.5f, -10 },
        // A wait beyond the largest integer (the period rounds up to 2^31 as a float) stops at it.
        { 281, 5, INT_MAX - 10, -8.0f, INT_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.emitter << " in cell " << c.cell);
        FixedRnd r(c.rnd);
        Room room;
        room.cell(c.cell).f4 = c.emitter;
        room.cell(c.cell).f4_time2 = c.period;
        room.enter();
        room.cell(c.cell).f4_fire = c.period;
        fillSlots(room);
        // The one free slot is in the next cell, so the emitter has counted its own turn when it
        // fires, and the re-arm is what stays.
        room.cell(c.cell + 1).px_go = 0;
        room.pass();
        EXPECT_EQ(room.cell(c.cell + 1).px_go, c.emitter == 200 ? 22 : c.emitter == 201 ? 23 : 26);
        EXPECT_EQ(room.cell(c.cell).f4_fire, c.counter);
    }
}

TEST(TimedEmitters, WaitsForAFreeSlotAndTheFirstFreeSlotInTheScanTakesIt)
{
    FixedRnd r(-60.0f);
    Room room;
    const int m = rooms::cellIndex(1, 10); // left 432, top 0
    room.cell(m).f4 = 201;
    room.cell(m).f4_time2 = 5;
    room.enter();
    room.cell(m).f4_fire = 5;
    fillSlots(room);
    room.passes(3);
    EXPECT_EQ(slotsOfKind(room, 23), 0);
    EXPECT_EQ(room.cell(m).f4_fire, 8); // still due, still counting
    room.cell(90).px_go = 0; // a slot on the far side of the room
    room.pass();
    EXPECT_EQ(room.cell(90).px_go, 23);
    EXPECT_EQ(room.cell(90).px, 432 + 36);
    EXPECT_EQ(room.cell(90).py, 0);
    EXPECT_EQ(room.cell(m).f4_fire, -60);
}

TEST(TimedEmitters, LowerCellFirstOnePerTurn)
{
    FixedRnd r(-60.0f);
    Room room;
    room.cell(20).f4 = 201; // left 288, top 48
    room.cell(20).f4_time2 = 5;
    room.cell(40).f4 = 200; // left 0, top 144
    room.cell(40).f4_time2 = 5;
    room.enter();
    room.cell(20).f4_fire = 5;
    room.cell(40).f4_fire = 5;
    fillSlots(room);
    room.cell(1).px_go = 0;
    room.cell(2).px_go = 0;
    room.pass();
    EXPECT_EQ(room.cell(1).px_go, 23);
    EXPECT_EQ(room.cell(1).px, 288 + 36);
    EXPECT_EQ(room.cell(2).px_go, 22);
    EXPECT_EQ(room.cell(2).px, 0 - 36);
}

TEST(TimedEmitters, AVerticalGunsSlotNeverCarriesAnEmittersShot)
{
    Room room;
    room.cell(10).f4 = 200;
    room.cell(10).f4_time2 = 5;
    room.cell(50).f4 = 202;
    room.cell(50).f4_time2 = 1000; // the gun itself stays quiet
    room.enter();
    room.cell(10).f4_fire = 5;
    fillSlots(room);
    room.cell(50).px_go = 0;
    room.passes(3);
    EXPECT_EQ(room.cell(50).px_go, 0);
    EXPECT_EQ(slotsOfKind(room, 22), 0);
}

TEST(TimedEmitters, FiringThroughItsOwnSlotFiresAgainThroughTheNext)
{
    FixedRnd r(-60.0f);
    Room room;
    const int m = rooms::cellIndex(3, 4); // cell 30: left 144, top 96
    room.cell(m).f4 = 201;
    room.cell(m).f4_time2 = 5;
    room.enter();
    room.cell(m).f4_fire = 5;
    fillSlots(room);
    room.cell(m).px_go = 0;
    room.cell(m + 1).px_go = 0;
    room.pass();
    for (int k : { m, m + 1 }) {
        SCOPED_TRACE(k);
        EXPECT_EQ(room.cell(k).px_go, 23);
        EXPECT_EQ(room.cell(k).px, 144 + 36);
        EXPECT_EQ(room.cell(k).py, 96);
    }
    EXPECT_EQ(room.cell(m).f4_fire, -60); // the second re-arm stands
}

TEST(TimedEmitters, PeriodZeroFiresOnceAndAGoneEmitterNever)
{
    {
        FixedRnd r(-60.0f);
        Room room;
        room.cell(7).f4 = 200; // left 288
        room.cell(7).f4_time2 = 0;
        room.enter(); // due at once: the first cell takes it on the room-entry frame
        EXPECT_EQ(room.cell(1).px_go, 22);
        EXPECT_EQ(room.cell(7).f4_fire, -60);
        int spawns = 0;
        for (int f = 0; f < 200; ++f) {
            room.pass();
            for (int k = 1; k <= rooms::kCells; ++k)
                spawns += room.cell(k).px_go == 22 && room.cell(k).px == 252;
        }
        EXPECT_EQ(spawns, 0);
        EXPECT_EQ(room.cell(7).f4_fire, -60); // a period of 0 never counts
    }
    {
        Room room;
        room.cell(7).f4 = 188; // shot away: a replacement picture
        room.cell(7).f4_time2 = 5;
        room.enter();
        room.cell(7).f4_fire = 50;
        room.passes(5);
        EXPECT_EQ(slotsOfKind(room, 22) + slotsOfKind(room, 23) + slotsOfKind(room, 26), 0);
    }
}

TEST(TimedEmitters, TheEmittersOwnSlotIsFreedOutsideTheRoom)
{
    struct Case {
        int32_t object, x, kind;
    };
    const Case cases[] = {
        { 200, 729, 0 }, { 201, -97, 0 }, { 200, 728, 7 }, { 201, -96, 7 },
        { 281, 729, 7 }, // only the two slow emitters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.object << " at " << c.x);
        Room room;
        game::Game& g = room.g();
        g.i7 = c.object;
        g.i7b = 1000;
        g.i8 = c.x;
        g.i8f = 7;
        g.i7_j = 1; // no scan
        game::emitters_and_vertical_guns(g);
        EXPECT_EQ(g.i8f, c.kind);
    }
}

TEST(VerticalGuns, FireMoveRetireAndReArm)
{
    testing_support::TempDir dir; // for the sound file
    struct Case {
        int32_t gun, kind, spawnY, step, retiredAtFrame;
    };
    // Cell (4, 5): left 192, top 144. A shot starts at top - 34 or top + 38 and moves 20 a turn.
    const Case cases[] = {
        { 202, 24, 110, -20, 12 }, // below -48 at 110 - 8 * 20
        { 203, 25, 182, 20, 17 }, // above 432 at 182 + 13 * 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        FixedRnd r(-40.5f);
        Room room;
        room.g().sounds[8] = testing_support::silentSound(dir);
        room.g().channel_fire = pl::AllocChannel();
        rooms::Cell& cell = room.cell(4, 5);
        cell.f4 = c.gun;
        cell.f4_time2 = 5;
        room.enter().passes(3); // counter 4
        EXPECT_EQ(cell.px_go, 0);
        const size_t soundsBefore = pl::test::PlayedSounds().size();
        room.pass(); // counter 5: fires
        EXPECT_EQ(cell.px_go, c.kind);
        EXPECT_EQ(cell.px, 196);
        EXPECT_EQ(cell.py, c.spawnY);
        EXPECT_EQ(cell.pf, c.kind == 24 ? 17 : 18);
        const auto played = pl::test::PlayedSounds();
        ASSERT_EQ(played.size(), soundsBefore + 1);
        EXPECT_EQ(played.back().sound, room.g().sounds[8]);
        EXPECT_EQ(played.back().channel, room.g().channel_fire);
        room.pass();
        EXPECT_EQ(cell.py, c.spawnY + c.step);
        room.passes(c.retiredAtFrame - 6);
        EXPECT_EQ(cell.px_go, c.kind);
        room.pass();
        EXPECT_EQ(cell.px_go, 0);
        EXPECT_EQ(cell.py, -240);
        room.pass(); // free and past its period: waits 5 - 40.5, truncated
        EXPECT_EQ(cell.f4_fire, -35);
        room.passes(39);
        EXPECT_EQ(cell.px_go, 0);
        room.pass(); // the counter is back at 5
        EXPECT_EQ(cell.px_go, c.kind);
        EXPECT_EQ(cell.py, c.spawnY);
    }
}

TEST(VerticalGuns, AGunWhoseStateIsSetNeverFires)
{
    Room room;
    room.cell(4, 5).f4 = 202;
    room.cell(4, 5).f4_time2 = 3;
    room.cell(4, 5).zatichka3 = -1; // any state but 0
    room.enter().passes(10);
    EXPECT_EQ(room.cell(4, 5).px_go, 0);
}

} // namespace
