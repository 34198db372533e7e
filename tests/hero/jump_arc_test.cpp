// The jump arc frame by frame, the terminal fall, the sideways move and the walls that stop it,
// the fall off a ledge, and the landing.
#include "hero_fixture.h"

namespace hero_test {
namespace {

    constexpr int kUp = 38, kRight = 39, kJumpRight = 33;

    // Per phase: vertical move and the fall step reported to the landing tests (-1: kept).
    struct Phase {
        int dy, sin2;
    };
    const Phase kArc[33] = { { 0, 0 }, { -20, -1 }, { -18, -1 }, { -16, -1 }, { -12, -1 }, { -10, -1 }, { -8, -1 },
        { -6, -1 }, { -4, -1 }, { -2, -1 }, { 0, 0 }, { 2, 0 }, { 4, 4 }, { 6, 6 }, { 8, 8 }, { 10, 10 }, { 12, 12 },
        { 16, 16 }, { 18, 18 }, { 20, 20 }, { 22, 22 }, { 24, 24 }, { 28, 28 }, { 32, 32 }, { 34, 34 }, { 36, 36 },
        { 38, 38 }, { 40, 40 }, { 42, 42 }, { 44, 44 }, { 48, 48 }, { 48, 48 }, { 48, 48 } };

    using HeroJump = HeroFixture;

    TEST_F(HeroJump, FreeFallFollowsTheArcPhaseByPhaseAndRepeatsPhase32)
    {
        standAt(100);
        g.ypos_sin2 = 77; // left alone by the rising phases
        hold(kJumpRight, 0, 1);
        frame(); // the jump starts; the arc moves from the next frame on
        ASSERT_EQ(g.player_function, 5);
        EXPECT_EQ(g.pr_time, 1);
        EXPECT_EQ(g.xpos_prijok, 1);
        EXPECT_EQ(g.player_sprite, 7);
        floor_y.reset(); // nothing below: the hero falls for ever
        int x = g.xpos, y = g.ypos;
        for (int n = 1; n <= 40; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const int phase = n < 32 ? n : 32;
            frame();
            y += kArc[phase].dy;
            if (phase < 32)
                x += 8;
            EXPECT_EQ(g.ypos, y);
            EXPECT_EQ(g.xpos, x);
            EXPECT_EQ(g.ypos_sin2, kArc[phase].sin2 < 0 ? 77 : kArc[phase].sin2);
            EXPECT_EQ(g.pr_time, phase < 32 ? phase + 1 : 32);
            EXPECT_EQ(g.player_sprite, 10); // in the air, facing right
        }
        // The rise is 96 px in nine frames; the sideways drift stops after 31 phases.
        EXPECT_EQ(x - 100, 31 * 8);
    }

    TEST_F(HeroJump, TheJumpSoundPlaysInPhaseOneOnTheJumpChannel)
    {
        standAt(100);
        hold(kUp, 0, 1);
        frame();
        EXPECT_TRUE(soundsPlayed().empty());
        floor_y.reset();
        frame();
        const auto played = pl::test::PlayedSounds();
        ASSERT_EQ(soundsPlayed(), std::vector<int> { 24 });
        EXPECT_EQ(played.back().channel, g.channel);
        frame();
        EXPECT_EQ(soundsPlayed().size(), 1u);
    }

    // A wall (the cell pass sets xpos_prijok to 0) after a given phase's move.
    struct WallCase {
        int wall_after_phase;
        int moves_next; // sideways move in the next phase
        int moves_after; // and in the one after
    };
    const WallCase kWalls[] = {
        { 1, 0, 8 },
        { 4, 0, 8 },
        { 7, 0, 8 },
        { 8, 0, 0 }, // phase 9 on: the wall ends the sideways move for good
        { 12, 0, 0 },
    };

    TEST_F(HeroJump, AWallDuringTheRiseStopsTheDriftForOneFrameOnly)
    {
        for (const WallCase& c : kWalls) {
            SCOPED_TRACE("wall after phase " + std::to_string(c.wall_after_phase));
            reset();
            standAt(100);
            hold(kJumpRight, 0, 1);
            frame();
            floor_y.reset();
            int applied = 0;
            cell_pass = [&](game::Game& s) {
                ++applied;
                if (applied == c.wall_after_phase)
                    s.xpos_prijok = 0;
            };
            for (int p = 1; p <= c.wall_after_phase; ++p)
                frame();
            int x = g.xpos;
            frame();
            EXPECT_EQ(g.xpos - x, c.moves_next);
            x = g.xpos;
            frame();
            EXPECT_EQ(g.xpos - x, c.moves_after);
        }
    }

    TEST_F(HeroJump, WalkingOffALedgeDropsTwoPixelsAndDriftsTheLastFacing)
    {
        standAt(100);
        g.xpos_prijok = 1; // as left by the last landing facing right
        frame();
        ASSERT_EQ(g.player_function, 0);
        floor_y.reset(); // the floor is gone
        const int y = g.ypos;
        frame(); // fall start: phase 11 runs at once
        EXPECT_EQ(g.player_function, 5);
        EXPECT_EQ(g.ypos, y + 2);
        EXPECT_EQ(g.xpos, 108);
        EXPECT_EQ(g.pr_time, 12);
        frame();
        EXPECT_EQ(g.ypos, y + 2 + 4);
        EXPECT_EQ(g.xpos, 116);
        EXPECT_EQ(g.ypos_sin2, 4);
    }

    TEST_F(HeroJump, AFallAfterAWallFallsStraight)
    {
        standAt(100);
        g.xpos_prijok = 0;
        frame();
        floor_y.reset();
        frame();
        EXPECT_EQ(g.xpos, 100);
        EXPECT_EQ(g.player_function, 5);
    }

    TEST_F(HeroJump, TheLandingRunsInTheNextHeroStepUnlessAKeyReplacesIt)
    {
        for (bool key : { false, true }) {
            SCOPED_TRACE(key ? "right held after touchdown" : "no key");
            reset();
            standAt(100);
            g.playerRazworot = 1;
            hold(kUp, 0, 1);
            frame();
            for (int n = 0; n < 30 && g.player_function == 5; ++n)
                frame(); // up and down again onto the same floor
            ASSERT_EQ(g.player_function, 6);
            EXPECT_EQ(g.pr_time, 0);
            EXPECT_EQ(g.block, 0);
            EXPECT_EQ(g.ypos, 300 - 84);
            g.block_left = 1; // a wall met on the way
            const size_t before = soundsPlayed().size();
            if (key)
                hold(kRight, 0, 1);
            frame();
            if (key) {
                EXPECT_EQ(g.player_function, 1); // turning right instead
                EXPECT_EQ(g.razworot_time, 1);
                EXPECT_EQ(g.block_left, 1);
                EXPECT_EQ(soundsPlayed().size(), before);
            } else {
                EXPECT_EQ(g.player_function, 0);
                EXPECT_EQ(g.player_sprite, 6); // the landing picture, facing left
                EXPECT_EQ(g.xpos_prijok, -1);
                EXPECT_EQ(g.block_left, 0);
                ASSERT_EQ(soundsPlayed().size(), before + 1);
                EXPECT_EQ(soundsPlayed().back(), 5);
            }
        }
    }

} // namespace
} // namespace hero_test
