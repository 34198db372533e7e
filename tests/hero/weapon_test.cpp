// The weapon: which heat lets which weapon fire, the fire key's press counting, the five shared
// slots with their launch states, the shots' flight, pictures, range and retirement, and the
// heat's cooling by the heads-up display.
#include "hero_fixture.h"

namespace hero_test {
namespace {

    constexpr int kSpace = 32;

    class HeroWeapon : public HeroFixture {
    protected:
        void SetUp() override
        {
            HeroFixture::SetUp();
            g.xpos = 300;
            g.ypos = 200;
            g.playerRazworot = 2;
        }
        // A weapon ready to fire at a heat, no shots out.
        void arm(int weapon, int heat)
        {
            for (auto& s : g.pula)
                s = {};
            g.weapon_go = {};
            g.weapon_pula = {};
            g.weapon = weapon;
            g.weapon_energy = 20 * weapon;
            g.power = heat;
        }
        // One weapon step in its own frame, with Space pressed `presses` times before it.
        void step(int presses = 0)
        {
            for (int i = 0; i < presses; ++i)
                press(kSpace, 0);
            game::weapon_step(g);
            pl::Flip(0);
        }
        bool fired(int weapon) const { return g.weapon_energy == 20 * weapon - 1; }
    };

    // What the heat table makes of a weapon: fired again and again without cooling, it gives a
    // burst of shots from cold and is left at a heat where it refuses; cooled from there it fires
    // again at the heat given, and not above it. Weapon 5 also has a gap: at heat 6 it refuses,
    // at 5 and at 7 it fires.
    struct Burst {
        int weapon, shots, heatLeft, firesAgainAt;
    };
    const Burst kBursts[] = {
        { 1, 3, 26, 25 },
        { 2, 2, 26, 15 },
        { 3, 3, 26, 25 },
        { 4, 1, 21, 5 },
        { 5, 1, 16, 10 },
    };

    TEST_F(HeroWeapon, EachWeaponFiresABurstFromColdThenOnlyOnceItHasCooled)
    {
        for (const Burst& b : kBursts) {
            SCOPED_TRACE("weapon " + std::to_string(b.weapon));
            int heat = 0, shots = 0;
            for (;;) {
                arm(b.weapon, heat);
                step(1);
                if (!fired(b.weapon))
                    break;
                EXPECT_GT(g.power, heat) << "a shot heats the weapon";
                EXPECT_EQ(g.pula[1].go, b.weapon == 5 ? 9 : 2 * b.weapon);
                heat = g.power;
                ASSERT_LT(++shots, 10);
            }
            EXPECT_EQ(shots, b.shots);
            EXPECT_EQ(heat, b.heatLeft);
            EXPECT_EQ(g.power, heat) << "a refused press leaves the heat";
            int firesAt = -1;
            for (int h = heat; h >= 0 && firesAt < 0; --h) {
                arm(b.weapon, h);
                step(1);
                if (fired(b.weapon))
                    firesAt = h;
            }
            EXPECT_EQ(firesAt, b.firesAgainAt);
        }
        for (const auto& [heat, fires] : { std::pair { 5, true }, { 6, false }, { 7, true } }) {
            arm(5, heat);
            step(1);
            EXPECT_EQ(fired(5), fires) << "weapon 5 at heat " << heat;
        }
    }

    struct KindCase {
        int weapon, facing, kind;
        int dx, dy, step;
        std::vector<int> pictures; // after each of the first frames
    };
    const KindCase kKinds[] = {
        { 1, 1, 1, -2, 40, -28, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { 1, 2, 2, 18, 40, 28, { 31, 32, 33, 34, 35, 36, 37, 38 } },
        { 2, 1, 3, 6, 38, -32, { 9, 10, 9, 10, 9, 10, 9, 10, 9 } },
        { 2, 2, 4, 14, 38, 32, { 11, 12, 11, 12, 11, 12, 11, 12, 11 } },
        { 3, 1, 5, -8, 22, -28, { 13, 14, 15, 16, 13, 14, 15, 16, 13 } },
        { 3, 2, 6, 18, 22, 28, { 17, 18, 19, 20, 17, 18, 19, 20, 17 } },
        { 4, 1, 7, -8, 36, -24, { 22, 23, 21, 22, 23, 21, 22, 23, 21 } },
        { 4, 2, 8, 22, 36, 24, { 25, 26, 24, 25, 26, 24, 25, 26, 24 } },
        { 5, 2, 9, 4, 6, 32, { 28, 28, 28, 28, 28, 28, 28, 28, 28 } },
        { 5, 1, 10, 10, 6, -32, { 27, 27, 27, 27, 27, 27, 27, 27, 27 } },
    };

    TEST_F(HeroWeapon, ShotsLaunchMoveAndCycleTheirPicturesByKind)
    {
        for (const KindCase& c : kKinds) {
            SCOPED_TRACE("kind " + std::to_string(c.kind));
            arm(c.weapon, 0);
            g.playerRazworot = c.facing;
            const size_t sounds = soundsPlayed().size();
            step(1);
            ASSERT_EQ(g.pula[1].go, c.kind);
            ASSERT_EQ(soundsPlayed().size(), sounds + 1);
            const int weaponSound[] = { 0, 9, 10, 11, 12, 20 };
            EXPECT_EQ(soundsPlayed().back(), weaponSound[c.weapon]);
            for (size_t n = 0; n < c.pictures.size(); ++n) {
                SCOPED_TRACE("move " + std::to_string(n + 1));
                if (n > 0)
                    step();
                EXPECT_EQ(g.pula[1].x, 300 + c.dx + c.step * static_cast<int>(n + 1));
                EXPECT_EQ(g.pula[1].y, 200 + c.dy);
                EXPECT_EQ(g.pula[1].frame, c.pictures[n]);
                EXPECT_EQ(g.pula[1].go, c.kind);
            }
            if (c.weapon == 1) { // the ninth move ends the shot
                step();
                EXPECT_EQ(g.pula[1].go, 0);
                EXPECT_EQ(g.pula[1].frame, 0);
                EXPECT_EQ(g.pula[1].y, -148);
            }
        }
    }

    struct RetireCase {
        int kind, x, frame;
        bool flies_on;
    };
    const RetireCase kRetire[] = {
        { 9, 644, 28, true }, // lands on 676
        { 9, 645, 28, false }, // 677
        { 10, -16, 27, true }, // -48
        { 10, -17, 27, false }, // -49
        { 2, 648, 31, true }, // 676
        { 2, 649, 31, false },
        { 7, -24, 22, true }, // -48
        { 7, -25, 22, false },
    };

    TEST_F(HeroWeapon, AShotLeavesPlayBeyondItsXBounds)
    {
        for (const RetireCase& c : kRetire) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " from x " + std::to_string(c.x));
            arm(0, 0);
            g.weapon_energy = 0;
            g.pula[2] = { c.kind, c.x, 100, c.frame };
            step();
            EXPECT_EQ(g.pula[2].go, c.flies_on ? c.kind : 0);
            EXPECT_EQ(g.pula[2].y, 100); // retired where it is
        }
    }

    TEST_F(HeroWeapon, AKindThatNeverFiredPointsAtNoSlot)
    {
        arm(0, 0);
        g.weapon_energy = 0;
        for (int n = 0; n < 3; ++n)
            step();
        for (int k = 1; k <= 5; ++k)
            for (int s = 0; s <= 5; ++s)
                EXPECT_EQ(g.weapon_pula[k][s], 0);
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(g.pula[s].go, 0);
    }

    TEST_F(HeroWeapon, LaunchStatesAndSlotPointersRunOverTheFiveSlots)
    {
        arm(2, 0);
        for (int shot = 1; shot <= 7; ++shot) {
            SCOPED_TRACE("shot " + std::to_string(shot));
            g.power = 0;
            for (auto& s : g.pula)
                s.go = 0; // as if each shot hit a wall
            step(1);
            const int slot = (shot - 1) % 5 + 1;
            EXPECT_EQ(g.weapon_go[2], slot);
            EXPECT_EQ(g.weapon_pula[2][slot], 1);
            EXPECT_EQ(g.weapon_pula[2][slot == 1 ? 5 : slot - 1], 0);
            EXPECT_EQ(g.pula[slot].go, 4);
            step();
            EXPECT_EQ(g.weapon_pula[2][slot], 2);
        }
    }

    TEST_F(HeroWeapon, WeaponKindsShareTheSlotsAndMayRestartAFlyingShot)
    {
        arm(1, 0);
        step(1);
        ASSERT_EQ(g.pula[1].go, 2);
        g.weapon = 2;
        g.power = 0;
        step(1);
        EXPECT_EQ(g.pula[1].go, 4); // weapon 2's own pointer also starts at slot 1
        EXPECT_EQ(g.pula[1].frame, 11);
        EXPECT_EQ(g.weapon_go[1], 1);
        EXPECT_EQ(g.weapon_go[2], 1);
    }

    TEST_F(HeroWeapon, APressWhileFiringIsRefusedStaysPending)
    {
        struct Refusal {
            const char* name;
            std::function<void(game::Game&)> refuse;
        };
        const Refusal kRefusals[] = {
            { "all slots busy",
                [](game::Game& s) {
                    for (int k = 1; k <= 5; ++k)
                        s.pula[k] = { 9, 0, 0, 28 };
                } },
            { "turning right", [](game::Game& s) { s.player_function = 1; } },
            { "turning left", [](game::Game& s) { s.player_function = 2; } },
            { "weapon block", [](game::Game& s) { s.weapon_block = 1; } },
        };
        for (const Refusal& r : kRefusals) {
            SCOPED_TRACE(r.name);
            arm(3, 0);
            r.refuse(g);
            step(1);
            EXPECT_EQ(g.weapon_energy, 60);
            EXPECT_EQ(g.weapon_block, 0);
            // Allowed again: the press made meanwhile fires now.
            for (int k = 1; k <= 5; ++k)
                g.pula[k].go = 0;
            g.player_function = 0;
            step();
            EXPECT_TRUE(fired(3));
        }
    }

    TEST_F(HeroWeapon, PressesThatCannotFireAreLost)
    {
        arm(1, 0);
        step(2); // two presses between two queries: neither counts
        EXPECT_EQ(g.weapon_energy, 20);
        step();
        EXPECT_EQ(g.weapon_energy, 20);

        arm(1, 30); // no row at this heat
        step(1);
        g.power = 0;
        step();
        EXPECT_EQ(g.weapon_energy, 20);

        arm(0, 0); // no weapon yet
        g.weapon_energy = 20;
        step(1);
        EXPECT_EQ(g.weapon, 1); // the pick-up's band counts from the end of this step
        EXPECT_EQ(g.weapon_energy, 20);
        step();
        EXPECT_EQ(g.weapon_energy, 20);
    }

    TEST_F(HeroWeapon, TheJoystickButtonFiresOnlyWhileJoyIsZero)
    {
        for (int joy : { 0, 1 }) {
            SCOPED_TRACE("joy " + std::to_string(joy));
            arm(2, 0);
            g.joy = joy;
            pl::test::JoyPressAt(now(), 0);
            step();
            EXPECT_EQ(fired(2), joy == 0);
            step(); // a press seen with joy 1 is used up all the same
            EXPECT_EQ(fired(2), joy == 0);
        }
    }

    TEST_F(HeroWeapon, TheDeveloperKeyStepsTheEnergyAndEmptiesItAtTheSixthPress)
    {
        arm(0, 0);
        g.weapon_energy = 0;
        g.knopki = 1;
        const int energy[] = { 20, 40, 60, 80, 100, 100 };
        for (int n = 0; n < 6; ++n) {
            press(81, 0);
            step();
            EXPECT_EQ(g.weapon_energy, energy[n]);
        }
        EXPECT_EQ(g.weapon, 5);
        step();
        EXPECT_EQ(g.weapon_energy, 0);
        EXPECT_EQ(g.weapon, 0);
        g.knopki = 0;
        press(81, 0);
        step();
        EXPECT_EQ(g.weapon_energy, 0);
    }

    class HeroHeat : public HeroWeapon {
    protected:
        // One press every frame, each shot stopped at once (a wall right ahead) so that slots
        // are always free; returns the frames that fired, and the heat right after each shot.
        std::vector<int> fireFrames(int weapon, int frames, std::vector<int>* heats = nullptr)
        {
            g.weapon = weapon;
            g.weapon_energy = 20 * weapon;
            run_weapon = true;
            floor_y = 300;
            g.ypos = 216;
            std::vector<int> fired;
            int n = 0;
            cell_pass = [&](game::Game& s) {
                if (s.weapon_energy < 20 * weapon) {
                    fired.push_back(n);
                    if (heats)
                        heats->push_back(s.power);
                }
                s.weapon_energy = 20 * weapon; // the weapon stays the same
                for (auto& shot : s.pula)
                    shot.go = 0;
            };
            for (n = 0; n < frames; ++n) {
                press(kSpace, 0);
                frame();
            }
            return fired;
        }
    };

    TEST_F(HeroHeat, TheHeadsUpDisplayCoolsTheHeatBetweenShots)
    {
        g.indicator = 1;
        std::vector<int> heats;
        EXPECT_EQ(fireFrames(1, 7, &heats), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
        EXPECT_EQ(heats, (std::vector<int> { 6, 11, 16, 21, 26, 26, 26 }));
        g.power = 0;
        EXPECT_EQ(fireFrames(4, 60), (std::vector<int> { 0, 16, 37, 58 }));
    }

    TEST_F(HeroHeat, WithoutTheHeadsUpDisplayTheHeatStays)
    {
        g.power = 26;
        g.indicator = 0;
        EXPECT_TRUE(fireFrames(1, 10).empty());
        EXPECT_EQ(g.power, 26);
        g.indicator = 1; // cools to 25 in this frame; the next one fires
        EXPECT_EQ(fireFrames(1, 2), (std::vector<int> { 1 }));
    }

    TEST_F(HeroWeapon, ShotsAreDrawnTwoPicturesHighForWeaponFive)
    {
        g.pula[1] = { 2, 100, 240, 33 };
        g.pula[2] = { 9, 200, 206, 28 };
        g.pula[3] = { 0, 50, -148, 0 }; // parked, drawn all the same
        g.pula[4] = { 10, 300, 206, 70 }; // outside the strip: nothing
        g.pula[5] = { 0, 10, -100, -1 };
        g.zoom = 2.0f;
        g.zoom2 = 1.5f;
        pl::test::RecordDraws(true);
        game::draw_hero_shots(g);
        const auto draws = drawsOf(g.weapons);
        ASSERT_EQ(draws.size(), 4u);
        EXPECT_EQ(draws[0].frame, 33);
        EXPECT_EQ(draws[0].x, 200.0f);
        EXPECT_EQ(draws[0].y, 360.0f);
        EXPECT_EQ(draws[1].frame, 28);
        EXPECT_EQ(draws[2].frame, 0);
        EXPECT_EQ(draws[2].y, -222.0f);
        EXPECT_EQ(draws[3].frame, 30); // the lower half of the weapon-5 shot
        EXPECT_EQ(draws[3].x, 400.0f);
        EXPECT_EQ(draws[3].y, 366.0f);
    }

} // namespace
} // namespace hero_test
