// The teleport sequence frame by frame, the arrivals at level start and after death, the snap
// of x onto the cell grid, the level exit, and the death with its burst and respawn.
#include "hero_fixture.h"

#include <cmath>

namespace hero_test {
namespace {

    using HeroTeleport = HeroFixture;
    using HeroDeath = HeroFixture;

    // Expected picture in each teleport frame 1..33, facing right (0: left as it was).
    int teleportPicture(int t)
    {
        // The sequence is mirrored around the middle: frames 1 and 32 show picture 2, and frames 2
        // and 31 show picture 3.
        if (t == 1 || t == 32)
            return 2;
        if (t == 2 || t == 31)
            return 3;
        if (t >= 3 && t <= 8)
            return 36 - t; // 33 .. 28
        // Frames 9 to 24 show picture 34 while the hero is away.
        if (t >= 9 && t <= 24)
            return 34;
        if (t >= 25 && t <= 30)
            return t + 3; // 28 .. 33
        return 1; // 33: idle again (drawn after the end)
    }

    TEST_F(HeroTeleport, ATeleporterToAnotherRowRunsThirtyThreeFrames)
    {
        standAt(100);
        floor_y.reset();
        // tabt_y1 3 differs from level_y 1, so the teleport leads to another row and the room must
        // be read at frame 16.
        g.level_x = 2;
        g.level_y = 1;
        g.player_function = 7; // as the teleporter cell leaves it
        g.block_teleport = 1;
        g.tabt_y1 = 3;
        g.tabt_y2 = 200;
        for (int t = 1; t <= 33; ++t) {
            SCOPED_TRACE("teleport frame " + std::to_string(t));
            const size_t before = soundsPlayed().size();
            ASSERT_EQ(frame(), game::HeroStep::Continue);
            EXPECT_EQ(g.tele_sprite, t < 33 ? t : 0);
            EXPECT_EQ(g.block_teleport, t < 33 ? 1 : 0);
            EXPECT_EQ(g.weapon_block, t < 33 ? 1 : 0);
            EXPECT_EQ(g.player_function, t < 33 ? 7 : 0);
            if (t < 33) {
                EXPECT_EQ(g.player_sprite, teleportPicture(t));
            }
            // save2 is set from frame 8. From frame 16 the room load and the position flags are
            // set, and level_y becomes tabt_y1.
            EXPECT_EQ(g.save2, t >= 8 ? 1 : 0);
            EXPECT_EQ(g.Load, t >= 16 ? 1 : 0);
            EXPECT_EQ(g.new_xy, t >= 16 ? 1 : 0);
            EXPECT_EQ(g.new_xy2, t >= 16 ? 1 : 0);
            EXPECT_EQ(g.level_y, t >= 16 ? 3 : 1);
            EXPECT_EQ(g.level_x, 2);
            // At frame 16 the hero is hidden at -10000. From frame 17 he stands at tabt_y2 + 12 =
            // 212.
            EXPECT_EQ(g.ypos, t < 16 ? 216 : t == 16 ? -10000 : 212);
            EXPECT_EQ(g.xpos, t < 17 ? 100 : 96); // snapped at frame 17 (100 lies in the band of 96)
            // Sound 3 plays once, in the first frame only.
            EXPECT_EQ(soundsPlayed().size(), before + (t == 1 ? 1 : 0));
            if (t == 1) {
                EXPECT_EQ(soundsPlayed().back(), 3);
            }
        }
        // When control returns, xpos_prijok is 1 and block is 0.
        EXPECT_EQ(g.xpos_prijok, 1);
        EXPECT_EQ(g.block, 0);
    }

    // tabt_y1 equals level_y, so Load and new_xy stay 0. The arrival height is still tabt_y2 + 12
    // = 62.
    TEST_F(HeroTeleport, WithinTheSameRowNoRoomIsRead)
    {
        standAt(96);
        g.level_y = 2;
        g.player_function = 7;
        g.tabt_y1 = 2;
        g.tabt_y2 = 50;
        for (int t = 1; t <= 17; ++t)
            frame();
        EXPECT_EQ(g.Load, 0);
        EXPECT_EQ(g.new_xy, 0);
        EXPECT_EQ(g.ypos, 62);
    }

    // At teleport frame 15 in a dark room, the black layer is drawn at (-110, -110) scaled 5 on
    // both axes, independent of zoom. The zoom scale is restored afterwards.
    TEST_F(HeroTeleport, ADarkRoomGoesBlackWhileTheHeroIsAway)
    {
        standAt(96);
        g.player_function = 7;
        g.tele_sprite = 15;
        g.shadow1 = 1;
        g.zoom = 1.5f;
        g.zoom2 = 1.25f;
        pl::test::RecordDraws(true);
        game::hero_step(g);
        const auto black = drawsOf(g.ten10);
        ASSERT_EQ(black.size(), 1u);
        EXPECT_EQ(black[0].x, -110.0f);
        EXPECT_EQ(black[0].y, -110.0f);
        EXPECT_EQ(black[0].scaleX, 5.0f);
        EXPECT_EQ(black[0].scaleY, 5.0f);
        float sx = 0, sy = 0;
        pl::GetScale(sx, sy);
        EXPECT_EQ(sx, 1.5f);
        EXPECT_EQ(sy, 1.25f);
    }

    // tele_sprite 8 with respaun 1 makes the first frame run as frame 9. The hero stays hidden at
    // -10000 until frame 16.
    TEST_F(HeroTeleport, TheLevelStartArrivalPutsTheHeroAtTheRespawnPoint)
    {
        // As the level start leaves it.
        g.xpos = 500;
        g.ypos = -10000;
        g.player_function = 7;
        g.tele_sprite = 8;
        g.respaun = 1;
        g.tabt_y1 = 1;
        g.tabt_y2 = 192;
        g.old_level_X = 4;
        g.old_level_Y = 5;
        g.oldX = 150;
        g.oldY = 228;
        for (int t = 9; t <= 33; ++t) {
            SCOPED_TRACE("teleport frame " + std::to_string(t));
            const size_t before = soundsPlayed().size();
            frame();
            if (t < 16) {
                EXPECT_EQ(g.ypos, -10000);
            }
            if (t == 16) {
                // At frame 16 respaun moves to 2, x takes oldX, sound 6 plays, and the room
                // becomes old_level_X, old_level_Y.
                EXPECT_EQ(g.respaun, 2);
                EXPECT_EQ(g.xpos, 150);
                ASSERT_EQ(soundsPlayed().size(), before + 1);
                EXPECT_EQ(soundsPlayed().back(), 6);
            }
            if (t >= 17) {
                EXPECT_EQ(g.respaun, 0);
                // From frame 17 respaun is 0 and x snaps from 150 to 144. y takes oldY 228, not
                // tabt_y2 + 12.
                EXPECT_EQ(g.xpos, 144); // only x is snapped
                EXPECT_EQ(g.ypos, 228);
            }
            if (t >= 16) {
                EXPECT_EQ(g.level_x, 4);
                EXPECT_EQ(g.level_y, 5);
            }
        }
        EXPECT_EQ(g.Load, 0); // the level start asked for the room already
        EXPECT_EQ(g.player_function, 0);
    }

    struct SnapCase {
        int x, snapped;
    };
    // x values strictly between c-24 and c+24, for a cell x c that is a multiple of 48, move to c:
    // for example 25 and 71 go to 48. Band edges such as 24 and 72 stay, and so do -24, -100, 600
    // and 640.
    const SnapCase kSnaps[] = { { 0, 0 }, { 23, 0 }, { 24, 24 }, { 25, 48 }, { 47, 48 }, { 71, 48 }, { 72, 72 },
        { 73, 96 }, { -23, 0 }, { -24, -24 }, { -100, -100 }, { 575, 576 }, { 599, 576 }, { 600, 600 }, { 640, 640 } };

    TEST_F(HeroTeleport, ArrivalSnapsXOntoTheCellGridStrictlyInsideEachBand)
    {
        for (const SnapCase& c : kSnaps) {
            SCOPED_TRACE("x " + std::to_string(c.x));
            g.xpos = c.x;
            g.player_function = 7;
            g.tele_sprite = 16;
            g.respaun = 0;
            g.end_level = 0;
            // tele_sprite 16 runs the arrival frame, and the snap is checked there.
            game::hero_step(g);
            EXPECT_EQ(g.xpos, c.snapped);
        }
    }

    TEST_F(HeroTeleport, BeforeTheFirstCellPassTheOriginsAreZeroAndNothingSnaps)
    {
        // With g.a value-initialised, x 25 stays at 25, whereas a normal run moves it to 48.
        g.a = {};
        g.xpos = 25;
        g.player_function = 7;
        g.tele_sprite = 16;
        game::hero_step(g);
        EXPECT_EQ(g.xpos, 25);
    }

    // The room and level before an exit, the step expected from hero_step, and the level
    // afterwards.
    struct ExitCase {
        int l, level_x, level_y;
        game::HeroStep step;
        int l_after;
    };
    // These rows show level 0 room (0,1) leading to 7 while its other rooms lead to 1, levels 7
    // and 12 ending the game with l kept, 18 going to 0, and the other rows going to l+1.
    const ExitCase kExits[] = {
        { 0, 0, 1, game::HeroStep::NextLevel, 7 },
        { 0, 1, 1, game::HeroStep::NextLevel, 1 },
        { 0, 0, 2, game::HeroStep::NextLevel, 1 },
        { 7, 0, 1, game::HeroStep::Ending, 7 },
        { 12, 3, 3, game::HeroStep::Ending, 12 },
        { 18, 0, 1, game::HeroStep::NextLevel, 0 },
        { 14, 0, 0, game::HeroStep::NextLevel, 15 },
        { 17, 2, 2, game::HeroStep::NextLevel, 18 },
        { 8, 0, 0, game::HeroStep::NextLevel, 9 },
    };

    TEST_F(HeroTeleport, TheLevelExitTable)
    {
        for (const ExitCase& c : kExits) {
            SCOPED_TRACE("level " + std::to_string(c.l) + " room " + std::to_string(c.level_x) + ","
                + std::to_string(c.level_y));
            reset();
            g.l = c.l;
            g.level_x = c.level_x;
            g.level_y = c.level_y;
            g.tabt_y1 = c.level_y;
            g.xpos = 100;
            g.ypos = 200;
            g.player_function = 7;
            g.tele_sprite = 16;
            g.end_level = 1;
            // An explosion in slot 25 keeps its frame 3, and the draw log stays empty, so the exit
            // step returns before explosions or drawing run.
            g.booms[25] = { 1, 3, 10, 10 };
            pl::test::RecordDraws(true);
            EXPECT_EQ(game::hero_step(g), c.step);
            EXPECT_EQ(g.l, c.l_after);
            const bool next = c.step == game::HeroStep::NextLevel;
            // NextLevel clears end_level and sets both zatichka flags. Ending leaves all three
            // untouched.
            EXPECT_EQ(g.end_level, next ? 0 : 1);
            EXPECT_EQ(g.zatichka, next ? 1 : 0);
            EXPECT_EQ(g.zatichka_2, next ? 1 : 0);
            EXPECT_EQ(g.xpos, 100); // no snap: the rest of the frame does not run
            EXPECT_EQ(g.booms[25].frame, 3);
            EXPECT_TRUE(pl::test::Draws().empty());
        }
    }

    TEST_F(HeroDeath, TheDeathRunsTwentyThreeFramesAndRespawnsAtTheCheckpoint)
    {
        // Frames 1 to 22 return Continue, with wzriw and death_time equal to the frame number.
        // Frame 23 returns Respawn.
        standAt(200, 300);
        g.level_x = 6;
        g.level_y = 2;
        g.old_level_X = 1;
        g.old_level_Y = 3;
        g.oldX = 48;
        g.oldY = 100;
        g.weapon_energy = 55;
        g.chip = 2;
        g.death = 1;
        for (int n = 1; n <= 23; ++n) {
            SCOPED_TRACE("death frame " + std::to_string(n));
            const size_t before = soundsPlayed().size();
            const game::HeroStep step = frame();
            if (n < 23) {
                ASSERT_EQ(step, game::HeroStep::Continue);
                EXPECT_EQ(g.wzriw, n);
                EXPECT_EQ(g.death_time, n);
                EXPECT_EQ(g.player_function, 8);
                EXPECT_EQ(g.weapon_block, 1);
                // save2 is set from death frame 20.
                EXPECT_EQ(g.save2, n >= 20 ? 1 : 0);
                EXPECT_EQ(g.player_sprite, 34);
                EXPECT_EQ(g.xpos, 200);
                const bool burst = n <= 11;
                // Sound 1 plays on the boom channel in each of frames 1 to 11, and after that no
                // more.
                ASSERT_EQ(soundsPlayed().size(), before + (burst ? 1 : 0));
                if (burst) {
                    EXPECT_EQ(soundsPlayed().back(), 1);
                    EXPECT_EQ(pl::test::PlayedSounds().back().channel, g.channel_boom);
                }
                if (n >= 2 && n <= 11) {
                    // From frame 2 to 11 the burst cycles through slots 6 to 10. Frame 2 uses slot
                    // 6, frame 7 uses 6 again, and frame 11 uses 10.
                    const int slot = 6 + (n - 2) % 5;
                    EXPECT_EQ(g.booms[slot].boom, 1);
                }
            } else {
                ASSERT_EQ(step, game::HeroStep::Respawn);
            }
        }
        // The respawn clears the death counters, moves to the checkpoint room and position, and
        // restarts the teleport at tele_sprite 17. Weapon energy is zeroed while chips are kept.
        EXPECT_EQ(g.death, 0);
        EXPECT_EQ(g.death_time, 0);
        EXPECT_EQ(g.wzriw, 0);
        EXPECT_EQ(g.level_x, 1);
        EXPECT_EQ(g.level_y, 3);
        EXPECT_EQ(g.xpos, 48);
        EXPECT_EQ(g.ypos, 100);
        EXPECT_EQ(g.player_function, 7);
        EXPECT_EQ(g.tele_sprite, 17);
        EXPECT_EQ(g.Load, 1);
        EXPECT_EQ(g.new_xy, 1);
        EXPECT_EQ(g.new_xy2, 1);
        EXPECT_EQ(g.zatichka, 1);
        EXPECT_EQ(g.zatichka_2, 0);
        EXPECT_EQ(g.weapon_energy, 0);
        EXPECT_EQ(g.chip, 2);
        EXPECT_EQ(g.block_teleport, 1);
        EXPECT_EQ(g.stop_prijok, 1);
        EXPECT_EQ(soundsPlayed().back(), 6);

        // The second half of the teleport: he reappears and takes control at frame 33.
        floor_y = 184;
        for (int t = 18; t <= 33; ++t) {
            SCOPED_TRACE("teleport frame " + std::to_string(t));
            frame();
            if (t >= 25 && t <= 30) {
                EXPECT_EQ(g.player_sprite, t + 3);
            }
        }
        EXPECT_EQ(g.player_function, 0);
        EXPECT_EQ(g.block_teleport, 0);
    }

    TEST_F(HeroDeath, TheRespawnFrameRunsNoExplosionsAndDrawsNothing)
    {
        // Entering with death_time 22 makes this the frame that returns Respawn. Explosion slot 3
        // keeps frame 4 and nothing is drawn.
        standAt(200);
        g.death = 1;
        g.death_time = 22;
        g.wzriw = 22;
        g.booms[3] = { 1, 4, 0, 0 };
        pl::test::RecordDraws(true);
        EXPECT_EQ(game::hero_step(g), game::HeroStep::Respawn);
        EXPECT_EQ(g.booms[3].frame, 4);
        EXPECT_TRUE(pl::test::Draws().empty());
    }

    // Five frames into a jump the hero dies. His x and y must stay fixed through the next 10
    // frames, and player_function must be 8.
    TEST_F(HeroDeath, ADeathInTheAirStaysWhereItHappened)
    {
        standAt(200);
        hold(38, 0, 1);
        frame();
        floor_y.reset();
        for (int n = 0; n < 5; ++n)
            frame();
        g.death = 1;
        const int x = g.xpos, y = g.ypos;
        for (int n = 0; n < 10; ++n)
            frame();
        EXPECT_EQ(g.xpos, x);
        EXPECT_EQ(g.ypos, y);
        EXPECT_EQ(g.player_function, 8);
    }

    TEST_F(HeroDeath, TheBurstLiesAroundTheHero)
    {
        struct Spread {
            float rnd;
            int dx, dy;
        };
        // Very large random values put the burst at -15..15 px in x and -10..40 px in y around
        // (200, 216).
        const Spread kSpread[] = { { -1000.0f, -15, -10 }, { 1000.0f, 15, 40 }, { 0.7f, 0, 0 },
            { -0.7f, -1, -1 } }; // the sum is truncated, not the offset
        for (const Spread& s : kSpread) {
            SCOPED_TRACE("random " + std::to_string(s.rnd));
            reset();
            pl::test::FixRnd(s.rnd);
            standAt(200);
            g.death = 1;
            frame();
            // Slot 6 is filled in the second death frame, as in the death sequence test.
            frame(); // slot 6
            EXPECT_EQ(g.booms[6].x, 200 + s.dx);
            EXPECT_EQ(g.booms[6].y, 216 + s.dy);
            pl::test::FixRnd(std::nanf(""));
        }
    }

    // With playerD on, death stays 1 through 30 frames but no burst starts and player_function
    // never becomes 8.
    TEST_F(HeroDeath, TheImmortalitySwitchKeepsADeathFromPlayingOut)
    {
        standAt(200);
        g.playerD = 1;
        g.death = 1;
        for (int n = 0; n < 30; ++n)
            frame();
        EXPECT_EQ(g.wzriw, 0);
        EXPECT_EQ(g.death, 1);
        EXPECT_NE(g.player_function, 8);
    }

    // Dying in exit frames 0, 1, 8 or 16 must clear end_level. After that, a plain teleporter
    // keeps the hero on level 9.
    TEST_F(HeroDeath, ADeathOnTheWayOutThroughTheExitDisarmsIt)
    {
        // Exit frame 0: he walked on through the open exit, which stays armed, and died later.
        for (int dies_at : { 0, 1, 8, 16 }) {
            SCOPED_TRACE("death in exit frame " + std::to_string(dies_at));
            reset();
            standAt(200);
            g.l = 9;
            g.level_x = g.old_level_X = 2;
            g.level_y = g.old_level_Y = g.tabt_y1 = 1;
            g.oldX = 200;
            g.oldY = 216;
            g.player_function = dies_at == 0 ? 0 : 7; // as the open exit leaves it
            g.end_level = 1;
            for (int t = 1; t < dies_at; ++t)
                ASSERT_EQ(frame(), game::HeroStep::Continue);
            g.death = 1; // as a hazard of the cell pass, before the hero step of this frame
            int frames = 0;
            // Each case must reach Respawn within 30 frames.
            while (frame() != game::HeroStep::Respawn)
                ASSERT_LT(++frames, 30);
            EXPECT_EQ(g.end_level, 0);
            // Teleport frames 18 to 33 bring the hero back under control, which the next assertion
            // checks.
            for (int t = 18; t <= 33; ++t)
                frame();
            ASSERT_EQ(g.player_function, 0);

            // An ordinary teleporter afterwards only moves him.
            g.player_function = 7;
            // block_teleport is set as the teleporter cell leaves it, so the sequence runs like
            // the first teleport test.
            g.block_teleport = 1;
            for (int t = 1; t <= 33; ++t)
                ASSERT_EQ(frame(), game::HeroStep::Continue) << "teleport frame " << t;
            EXPECT_EQ(g.l, 9);
        }
    }

} // namespace
} // namespace hero_test
