// The hero's own steps around the real cell pass, frame by frame in small rooms: he lands on
// floors, walks into walls, bumps his head on ceilings, takes chips and leaves through the exit
// they open.
#include "game/hero/hero_steps.h"
#include "room_builder.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>

using cells_test::Room;

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

class HeroInRooms : public ::testing::Test {
protected:
    void SetUp() override
    {
        game::Game& g = room.g();
        g.zoom = g.zoom2 = 1.0f;
        g.playerRazworot = 2;
        g.player_sprite = 1;
        g.time = 5;
    }
    void TearDown() override
    {
        pl::test::ClearScript();
        pl::Graphics(640, 480); // lets go of every key
    }

    // One game frame of the steps that move the hero, in the frame's order.
    game::HeroStep frame()
    {
        game::Game& g = room.g();
        g.time += 1;
        g.stop_prijok = 0;
        if (g.death == 0)
            game::jump_step(g);
        game::weapon_step(g);
        game::cell_pass(g);
        game::draw_hero_shots(g);
        const game::HeroStep step = game::hero_step(g);
        if (step == game::HeroStep::Continue) {
            game::hero_picture(g);
            game::hero_overlays(g);
            game::pickups(g);
            game::heads_up(g);
        }
        pl::Flip(0);
        return step;
    }
    void frames(int n)
    {
        for (int f = 0; f < n; ++f)
            frame();
    }
    void hold(int key, int frames) // from the next frame on, for that many frames
    {
        pl::test::KeyDownAt(pl::test::Frame(), key);
        pl::test::KeyUpAt(pl::test::Frame() + frames, key);
    }

    Room room;
};

const std::initializer_list<const char*> kFloorRoom = {
    ".............",
    ".............",
    ".............",
    ".............",
    "........#....",
    "........#....",
    "#############",
    "#############",
};

} // namespace

TEST_F(HeroInRooms, FallsOntoTheFloorAndStaysThere)
{
    room.plane1(kFloorRoom);
    room.hero(100, 60);
    frames(40);
    const game::Game& g = room.g();
    EXPECT_EQ(g.ypos + 84, 288);
    EXPECT_EQ(g.pr_time, 0);
    EXPECT_EQ(g.player_function, 0);
    frames(20);
    EXPECT_EQ(g.ypos + 84, 288);
    EXPECT_EQ(g.xpos, 100);
}

TEST_F(HeroInRooms, WalksRightUpToTheWall)
{
    room.plane1(kFloorRoom);
    room.hero(250, 288 - 84);
    frames(2);
    hold(kRight, 80);
    frames(80);
    const game::Game& g = room.g();
    EXPECT_EQ(g.xpos, 384 - 32);
    EXPECT_EQ(g.ypos + 84, 288);
    EXPECT_EQ(g.block_right, 1);
}

TEST_F(HeroInRooms, AJumpEndsUnderACeiling)
{
    for (bool ceiling : { false, true }) {
        SCOPED_TRACE(ceiling ? "with a ceiling" : "open sky");
        Room r;
        r.plane1(kFloorRoom);
        if (ceiling)
            r.cell(4, 3).f = 0; // row 4 bottom at y 192
        std::swap(room, r);
        game::Game& g = room.g();
        g.zoom = g.zoom2 = 1.0f;
        g.time = 5;
        room.hero(100, 288 - 84);
        frames(2);
        hold(kUp, 2);
        int highest = g.ypos;
        for (int f = 0; f < 60; ++f) {
            frame();
            highest = std::min(highest, g.ypos);
        }
        if (ceiling) {
            EXPECT_EQ(highest, 192);
        } else {
            EXPECT_LT(highest, 192);
        }
        EXPECT_EQ(g.ypos + 84, 288) << "back on the floor";
    }
}

TEST_F(HeroInRooms, ThreeChipsOpenTheExitAndDownLeavesTheLevel)
{
    room.plane1(kFloorRoom);
    game::Game& g = room.g();
    g.chip = 2;
    room.cell(6, 3).f3 = 7; // a chip where the hero stands
    room.cell(6, 5).f3 = 10; // the exit, closed
    room.hero(96, 288 - 84);
    frames(1);
    EXPECT_EQ(g.chip, 3);
    EXPECT_EQ(room.cell(6, 5).f3, 150) << "still closed in the frame of the third chip";
    frames(1);
    EXPECT_EQ(room.cell(6, 5).f3, 4);

    hold(kRight, 200);
    for (int f = 0; f < 200 && g.xpos < 192; ++f)
        frame();
    ASSERT_GT(g.xpos + 28, 192) << "he reached the exit";
    pl::test::ClearScript();
    pl::Graphics(640, 480);
    frames(3);
    hold(kDown, 100);
    game::HeroStep step = game::HeroStep::Continue;
    for (int f = 0; f < 100 && step == game::HeroStep::Continue; ++f)
        step = frame();
    EXPECT_EQ(step, game::HeroStep::NextLevel);
}
