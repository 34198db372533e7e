// The hero's control states: what blocks input, which jump wins, walking with its step sounds,
// turning, and walking through an exit without taking it.
#include "hero_fixture.h"

#include <initializer_list>

namespace hero_test {
namespace {

    // Key codes used by the scripted input: the four arrows, plus Page Up for the jump to the
    // right and Home for the jump to the left.
    constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kJumpRight = 33, kJumpLeft = 36;

    using HeroControl = HeroFixture;

    // One blocking state, written straight into the game, together with the keys held during a
    // single frame.
    struct BlockCase {
        const char* name;
        int player_function, block_teleport, block;
        std::initializer_list<int> keys;
    };
    // Player function 8 is the dead state and 1 and 2 are the turns. The last two cases block only
    // through their key combination: both arrows held together.
    const BlockCase kBlockers[] = {
        { "dead", 8, 0, 0, { kUp } },
        { "turning right", 1, 0, 0, { kUp } },
        { "turning left", 2, 0, 0, { kJumpRight } },
        { "teleport block", 0, 1, 0, { kUp, kRight } },
        { "jump block", 0, 0, 1, { kJumpLeft } },
        { "both arrows with up", 0, 0, 0, { kLeft, kRight, kUp } },
        { "both arrows with Page Up", 0, 0, 0, { kLeft, kRight, kJumpRight } },
    };

    // The only thing checked is that no jump, turn or walk begins. State the case set up itself,
    // such as block_teleport, must come through the frame unchanged.
    TEST_F(HeroControl, InputIsNotReadWhileBlocked)
    {
        for (const BlockCase& c : kBlockers) {
            SCOPED_TRACE(c.name);
            // reset() runs for each case because SetUp runs only once per test.
            reset();
            standAt(200);
            g.player_function = c.player_function;
            g.block_teleport = c.block_teleport;
            g.block = c.block;
            for (int key : c.keys)
                hold(key, 0, 1);
            frame();
            // A pr_time of 0 means no jump phase was started. The player_function checks below
            // rule out 5, the state the jump test expects for a jump, as well as 3 and 4.
            EXPECT_EQ(g.pr_time, 0); // no jump
            EXPECT_EQ(g.block_teleport, c.block_teleport);
            EXPECT_NE(g.player_function, 5);
            EXPECT_NE(g.player_function, 3);
            EXPECT_NE(g.player_function, 4);
            // Only the cases that start at rest check that the position stays at 200.
            if (c.player_function == 0) {
                EXPECT_EQ(g.xpos, 200);
            }
        }
    }

    // direction is the jump's expected xpos_prijok: -1, 0 or 1, or 99 when no jump may start.
    struct JumpCase {
        const char* name;
        std::initializer_list<int> keys;
        float stick_x, stick_y;
        int joy;
        int block_right;
        int direction; // xpos_prijok; 99: no jump
    };
    // Later tests override earlier ones: Home after Page Up jumps left, and the stick overrides
    // Home. On the stick, a y of -0.1 is inside the dead zone and an x of -0.05 still counts as
    // straight up. joy 1 ignores the stick altogether.
    const JumpCase kJumps[] = {
        { "up", { kUp }, 0, 0, 0, 0, 0 },
        { "right and up", { kRight, kUp }, 0, 0, 0, 0, 1 },
        { "left and up", { kLeft, kUp }, 0, 0, 0, 0, -1 },
        { "Page Up", { kJumpRight }, 0, 0, 0, 0, 1 },
        { "Home", { kJumpLeft }, 0, 0, 0, 0, -1 },
        { "Home after Page Up", { kJumpRight, kJumpLeft }, 0, 0, 0, 0, -1 },
        { "Page Up after left and up", { kLeft, kUp, kJumpRight }, 0, 0, 0, 0, 1 },
        { "a wall does not refuse a jump", { kRight, kUp }, 0, 0, 0, 1, 1 },
        { "stick up", {}, 0.0f, -0.5f, 0, 0, 0 },
        { "stick right and up", {}, 0.5f, -0.5f, 0, 0, 1 },
        { "stick left and up", {}, -0.5f, -0.5f, 0, 0, -1 },
        { "stick slightly left is up only", {}, -0.05f, -0.5f, 0, 0, 0 },
        { "stick up inside the dead zone", {}, 0.0f, -0.1f, 0, 0, 99 },
        { "stick overrides Home", { kJumpLeft }, 0.5f, -0.5f, 0, 0, 1 },
        { "stick off while joy is 1", {}, 0.5f, -0.5f, 1, 0, 99 },
    };

    TEST_F(HeroControl, JumpTestsRunInOrderAndTheLastOneWins)
    {
        for (const JumpCase& c : kJumps) {
            SCOPED_TRACE(c.name);
            reset();
            standAt(200);
            g.playerRazworot = 1; // facing left: a jump to the right turns him at once
            g.joy = c.joy;
            g.block_right = c.block_right;
            for (int key : c.keys)
                hold(key, 0, 1);
            // The stick is tilted for the next frame only; it is centred again one frame later.
            pl::test::JoyAxesAt(now(), c.stick_x, c.stick_y);
            pl::test::JoyAxesAt(now() + 1, 0.0f, 0.0f);
            frame();
            if (c.direction == 99) {
                EXPECT_EQ(g.player_function == 5 ? 1 : 0, 0);
                continue;
            }
            ASSERT_EQ(g.player_function, 5);
            EXPECT_EQ(g.block, 1);
            EXPECT_EQ(g.pr_time, 1);
            EXPECT_EQ(g.xpos_prijok, c.direction);
            EXPECT_EQ(g.xpos_prijok2, c.direction);
            // A jump to the right turns him to face right with sprite 7. Any other jump, straight
            // up included, keeps him facing left with sprite 6, because he started facing left.
            EXPECT_EQ(g.playerRazworot, c.direction == 1 ? 2 : 1);
            EXPECT_EQ(g.player_sprite, c.direction == 1 ? 7 : 6);
        }
    }

    TEST_F(HeroControl, TenFramesOfWalkingMoveEightyPixelsWithTwoStepSounds)
    {
        for (int dir : { 1, -1 }) {
            SCOPED_TRACE(dir == 1 ? "right" : "left");
            reset();
            standAt(300);
            g.playerRazworot = dir == 1 ? 2 : 1;
            // The key is held for frames 0 to 11, so each of the 12 frames below walks one step.
            hold(dir == 1 ? kRight : kLeft, 0, 12);
            for (int n = 1; n <= 12; ++n) {
                SCOPED_TRACE("frame " + std::to_string(n));
                const size_t before = soundsPlayed().size();
                frame();
                // The step counter runs from 1 to 10 and starts again, so frame 10 is step 10 and
                // frame 11 is step 1.
                const int step = (n - 1) % 10 + 1;
                EXPECT_EQ(g.xpos, 300 + dir * 8 * n);
                EXPECT_EQ(g.player_sprite, dir == 1 ? 7 + step : 17 + step);
                // shagi carries the direction times the step and falls back to 0 on step 10.
                EXPECT_EQ(g.shagi, step == 10 ? 0 : dir * step);
                EXPECT_EQ(g.player_function, 0);
                // Sound 2 plays on steps 2 and 7, which here means frames 2, 7 and 12.
                const bool sounds = step == 2 || step == 7;
                ASSERT_EQ(soundsPlayed().size(), before + (sounds ? 1 : 0));
                if (sounds) {
                    EXPECT_EQ(soundsPlayed().back(), 2);
                }
            }
            frame(); // released: at rest again
            // 12 steps of 8 pixels give 96; the frame after the release adds no movement.
            EXPECT_EQ(g.xpos, 300 + dir * 96);
            EXPECT_EQ(g.shagi, 0);
            EXPECT_EQ(g.player_sprite, dir == 1 ? 1 : 5);
        }
    }

    TEST_F(HeroControl, ATapStepsEightPixelsAndAWallRefusesTheWalk)
    {
        standAt(300);
        // A one-frame hold still walks exactly one step; the second frame, with the key up, adds
        // nothing.
        hold(kRight, 0, 1);
        frame();
        frame();
        EXPECT_EQ(g.xpos, 308);
        // With block_right set the walk is refused outright, and the hero keeps the standing
        // sprite facing right.
        g.block_right = 1;
        hold(kRight, 0, 3);
        frame();
        frame();
        EXPECT_EQ(g.xpos, 308);
        EXPECT_EQ(g.player_sprite, 1);
    }

    TEST_F(HeroControl, StepSoundsAreSilentOnDeepLevelNumbers)
    {
        standAt(300);
        // A negative level number silences the step sound that frame 2 would otherwise play, while
        // the walk still covers 3 times 8 pixels.
        g.l = -20;
        hold(kRight, 0, 3);
        for (int n = 0; n < 3; ++n)
            frame();
        EXPECT_EQ(g.xpos, 324);
        EXPECT_TRUE(soundsPlayed().empty());
    }

    struct TurnCase {
        const char* name;
        int facing; // before the turn
        int key; // walk key held in frames 1 and 2
        bool key_in_third; // still held in frame 3
        float stick_x_third; // stick in frame 3 (keys released)
        int block2; // block_right2 / block_left2 toward the walk
        // walks_on is 1 when the third frame should end in an 8-pixel step and 0 when he should
        // stop.
        int walks_on; // steps in frame 3
    };
    // Facing 2 means facing right, so those cases turn left, and facing 1 turns right. A stick
    // tilt of only 0.05 in the third frame still carries the turn into a step; a wall flagged by
    // block2 stops it.
    const TurnCase kTurns[] = {
        { "left, key held", 2, kLeft, true, 0, 0, 1 },
        { "left, key released", 2, kLeft, false, 0, 0, 0 },
        { "left, full wall", 2, kLeft, true, 0, 1, 0 },
        { "left, stick barely left", 2, kLeft, false, -0.05f, 0, 1 },
        { "right, key held", 1, kRight, true, 0, 0, 1 },
        { "right, stick barely right", 1, kRight, false, 0.05f, 0, 1 },
        { "right, full wall", 1, kRight, true, 0, 1, 0 },
    };

    TEST_F(HeroControl, ATurnTakesThreeFramesAndRunsOnIntoAStep)
    {
        for (const TurnCase& c : kTurns) {
            SCOPED_TRACE(c.name);
            reset();
            standAt(300);
            g.playerRazworot = c.facing;
            const bool toRight = c.facing == 1;
            if (toRight)
                g.block_right2 = c.block2;
            else
                g.block_left2 = c.block2;
            // A wall behind him: the end of the turn clears its flag.
            (toRight ? g.block_left : g.block_right) = 1;
            // The key is held in frames 0 and 1, and in frame 2 as well when key_in_third is set.
            hold(c.key, 0, c.key_in_third ? 3 : 2);
            // The stick acts only from the third frame, after the key has been released.
            pl::test::JoyAxesAt(now() + 2, c.stick_x_third, 0.0f);
            frame();
            // Frame 1 enters the turn state (1 toward the right, 2 toward the left) with sprite 3.
            // Frame 2 shows the middle picture with razworot_time at plus or minus 2. Frame 3
            // completes the turn.
            EXPECT_EQ(g.player_function, toRight ? 1 : 2);
            EXPECT_EQ(g.player_sprite, 3);
            frame();
            EXPECT_EQ(g.player_sprite, toRight ? 2 : 4);
            EXPECT_EQ(g.razworot_time, toRight ? 2 : -2);
            frame();
            EXPECT_EQ(g.razworot_time, 0);
            EXPECT_EQ(g.playerRazworot, toRight ? 2 : 1);
            EXPECT_EQ(g.xpos_prijok, toRight ? 1 : -1);
            EXPECT_EQ(g.player_function, 0);
            EXPECT_EQ(toRight ? g.block_left : g.block_right, 0);
            EXPECT_EQ(g.xpos, 300 + (toRight ? 8 : -8) * c.walks_on);
            EXPECT_EQ(g.player_sprite, c.walks_on ? (toRight ? 8 : 18) : (toRight ? 1 : 5));
        }
    }

    TEST_F(HeroControl, WalkingThroughAnOpenExitKeepsItArmedForTheNextTeleporter)
    {
        standAt(300);
        g.l = 4;
        // Stand-in exit under the hero while Down is held: the teleport state and end_level.
        bool on_exit = true;
        // The exit is re-armed in every frame while Down is held, yet the walk ends each frame
        // with player_function back at 0 and end_level still 1.
        cell_pass = [&](game::Game& s) {
            if (on_exit && pl::KeyDown(kDown)) {
                s.player_function = 7;
                s.end_level = 1;
            }
        };
        // Down stays held for the rest of the test, through the teleport below as well.
        hold(kDown, 0, 100);
        hold(kRight, 0, 3);
        for (int n = 0; n < 3; ++n) {
            frame();
            EXPECT_EQ(g.player_function, 0);
            EXPECT_EQ(g.end_level, 1);
        }
        EXPECT_EQ(g.xpos, 324); // walked on through the exit
        EXPECT_EQ(g.tele_sprite, 0);

        // Off the exit, the next teleporter he takes ends the level at its frame 17.
        on_exit = false;
        // The teleporter fires only while tele_sprite is 0 and the hero is at rest, so it starts
        // once and its frames then run without being restarted.
        cell_pass = [&](game::Game& s) {
            if (s.tele_sprite == 0 && s.player_function == 0) {
                s.player_function = 7;
                s.block_teleport = 1;
                s.tabt_y1 = s.level_y;
                s.tabt_y2 = 100;
            }
        };
        // The 16 frames before the level change return Continue; the 17th returns NextLevel,
        // moving l from 4 to 5 and clearing end_level.
        for (int n = 1; n < 17; ++n)
            ASSERT_EQ(frame(), game::HeroStep::Continue) << "teleport frame " << n;
        EXPECT_EQ(frame(), game::HeroStep::NextLevel);
        EXPECT_EQ(g.l, 5);
        EXPECT_EQ(g.end_level, 0);
    }

    TEST_F(HeroControl, AnExitTakenWithoutADirectionKeyEndsTheLevel)
    {
        standAt(300);
        // No key is held, so the teleport state set by the exit is never overridden, and the level
        // ends after the same 17 frames.
        cell_pass = [&](game::Game& s) {
            if (s.tele_sprite == 0) {
                s.player_function = 7;
                s.end_level = 1;
            }
        };
        g.l = 4;
        for (int n = 1; n < 17; ++n)
            ASSERT_EQ(frame(), game::HeroStep::Continue);
        EXPECT_EQ(frame(), game::HeroStep::NextLevel);
        EXPECT_EQ(g.l, 5);
    }

} // namespace
} // namespace hero_test
