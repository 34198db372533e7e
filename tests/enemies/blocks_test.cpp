// Falling and rising blocks: trigger zones and countdowns, the room-state mark, the landing on
// a block-landing support and the debris sequence, run through whole cell passes.
#include "enemies_fixture.h"
#include "support/silent_sound.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

using enemies_test::Room;

namespace {

// Passes until the cell's block state reaches `state`; the number of passes, or -1.
int passesUntilState(Room& room, rooms::Cell& c, int state, int limit = 60)
{
    for (int n = 1; n <= limit; ++n) {
        room.pass();
        if (c.f4_time2 == state)
            return n;
    }
    return -1;
}

// The ten landing turns from the one in which the landing is found: the block's own picture,
// debris 247 .. 254, then nothing; the y offsets along the way.
void expectLandingSequence(Room& room, rooms::Cell& c, int block, int landing_y, int debris_y)
{
    EXPECT_EQ(c.f4, block);
    EXPECT_EQ(c.y, landing_y);
    for (int debris = 247; debris <= 254; ++debris) {
        room.pass();
        EXPECT_EQ(c.f4, debris);
        EXPECT_EQ(c.y, debris_y);
    }
    room.pass();
    EXPECT_EQ(c.f4, 0);
    EXPECT_EQ(c.f4_time2, 0);
}

} // namespace

TEST(Blocks, FallingBlockCountsDownFallsLandsAndIsGoneOnTheNextVisit)
{
    testing_support::TempDir dir; // for the sound file
    Room room;
    rooms::Cell& b = room.cell(2, 5); // left 192, top 48
    b.f4 = 73;
    b.xs = -3; // countdown: starts when it passes below -5
    room.cell(6, 5).f = 0; // solid floor, top 240
    room.hero(190, 1000); // in the zone across; the zone has no height
    room.g().sounds[1] = testing_support::silentSound(dir);
    room.g().channel_boom = pl::AllocChannel();

    EXPECT_EQ(passesUntilState(room, b, 1000), 3);
    EXPECT_EQ(b.zatichka3, -1) << "marked as started";
    EXPECT_EQ(b.y, 8) << "it falls in the turn it starts";

    // Its band (top + 18 .. top + 48) meets the floor's top edge at y offset 144.
    const int n = passesUntilState(room, b, 1011);
    EXPECT_EQ(n, 17);
    const auto played = pl::test::PlayedSounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().sound, room.g().sounds[1]);
    EXPECT_EQ(played.back().channel, room.g().channel_boom) << "the landing sounds on the boom channel";
    expectLandingSequence(room, b, 73, 144, 144 + 9);

    // The room entered again: its file gives the block back, its state removes it.
    b.f4 = 73;
    b.xs = -3;
    room.enter();
    EXPECT_EQ(b.zatichka3, 1);
    EXPECT_EQ(b.f4, 0);
}

TEST(Blocks, ABlockStartedWhileTheHeroDiesIsNotMarked)
{
    Room room;
    rooms::Cell& b = room.cell(2, 5);
    b.f4 = 73;
    b.xs = -5;
    room.hero(190, 1000);
    room.g().death = 1;
    room.pass();
    EXPECT_EQ(b.f4_time2, 1000);
    EXPECT_EQ(b.zatichka3, 0);
}

TEST(Blocks, TheCountdownPausesOutsideTheZone)
{
    struct Case {
        int hero_x, countdown_after;
    };
    // Block 73 in column 5 (left 192): the zone needs xpos + 36 >= 200 and xpos + 16 <= 232.
    const Case cases[] = { { 164, 0 }, { 163, 1 }, { 216, 0 }, { 217, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero_x);
        Room room;
        rooms::Cell& b = room.cell(2, 5);
        b.f4 = 73;
        b.xs = 1;
        room.hero(c.hero_x, 1000);
        room.pass();
        EXPECT_EQ(b.xs, c.countdown_after);
    }
}

TEST(Blocks, WhatABlockLandsOn)
{
    struct Case {
        int f, f3;
        bool lands;
    };
    // The cell below a resting block 73: solid with a plane-2 value up to 240, or plane 2 239,
    // 240 or 259 .. 290 on any plane 1.
    const Case cases[] = { { 0, 0, true }, { 0, 240, true }, { 0, 241, false }, { 127, 100, true }, { 128, 239, true },
        { 128, 240, true }, { 128, 241, false }, { 128, 258, false }, { 128, 259, true }, { 128, 290, true },
        { 128, 291, false }, { 0, 291, false }, { 128, 0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << " " << c.f3);
        Room room;
        rooms::Cell& b = room.cell(2, 5);
        b.f4 = 73;
        b.xs = 10;
        room.cell(3, 5).f = c.f;
        room.cell(3, 5).f3 = c.f3;
        room.pass();
        // A landing found takes its first step in the same turn.
        EXPECT_EQ(b.f4_time2, c.lands ? 1011 : 0);
        EXPECT_EQ(b.zatichka3, 0) << "landing without being triggered leaves no mark";
    }
}

TEST(Blocks, BlockOneNinetyFallsOntoAPlatformAfterItsCountdownOfEight)
{
    Room room;
    rooms::Cell& b = room.cell(2, 5); // top 48
    b.f4 = 190;
    b.xs = 3; // the room-entry frame sets 8
    room.cell(5, 5).f3 = 260; // a platform, top 192
    room.hero(190, 300); // below the block
    room.enter();
    EXPECT_EQ(b.xs, 7) << "8 on entry, one turn counted already";
    EXPECT_EQ(passesUntilState(room, b, 1001), 7);
    EXPECT_EQ(b.y, 16);
    // Band top + 26 .. top + 36 meets the platform's top edge at y offset 112.
    EXPECT_EQ(passesUntilState(room, b, 1011), 6);
    expectLandingSequence(room, b, 190, 112 - 4, 112 - 5);
}

TEST(Blocks, RisingBlockRisesOntoTheCeilingAboveIt)
{
    Room room;
    rooms::Cell& b = room.cell(6, 5); // top 240
    b.f4 = 191;
    room.cell(2, 5).f = 0; // solid, top 48
    room.hero(190, -200); // above: ypos + 86 < 278, and out of the block's way
    room.enter();
    EXPECT_EQ(passesUntilState(room, b, 1002), 7);
    EXPECT_EQ(b.zatichka3, -1);
    // Band top + 38 .. top + 48 meets the ceiling's top edge at y offset -240.
    EXPECT_EQ(passesUntilState(room, b, 1011), 14);
    expectLandingSequence(room, b, 191, -240 + 10, -240 + 29);
}

TEST(Blocks, ABlockThatHitTheHeroIsRemovedNextFrame)
{
    Room room;
    rooms::Cell& b = room.cell(2, 5);
    b.f4 = 190;
    b.f4_time2 = 1001;
    b.zatichka3 = -2;
    room.pass();
    EXPECT_EQ(b.zatichka3, 1);
    EXPECT_EQ(b.f4, 0);
}

TEST(Blocks, BlockStatesActWhateverTheObject)
{
    // The moving and landing states are time-parameter values; a walker or gun given such a
    // time acts on them too.
    Room room;
    rooms::Cell& w = room.cell(4, 7);
    w.f4 = 0;
    w.f4_time2 = 1000;
    rooms::Cell& gun = room.cell(4, 9);
    gun.f4 = 47;
    gun.f4_time2 = 1015;
    room.pass();
    EXPECT_EQ(w.y, 8);
    EXPECT_EQ(gun.f4, 251);
    EXPECT_EQ(gun.f4_time2, 1016);
}
