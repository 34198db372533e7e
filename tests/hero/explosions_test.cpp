// The explosion pool: what each start picture shows frame by frame, the frame in which a
// picture-9 start holds the whole pool still, and slot 0's cycle that clears the kill counter.
#include "hero_fixture.h"

#include "game/hero/hero_rules.h"

namespace hero_test {
namespace {

    using HeroExplosions = HeroFixture;
    constexpr int kHeld = -100; // nothing drawn: the pool stood still

    // Pictures drawn for slot `slot` in successive explosion steps until it is freed.
    std::vector<int> run(game::Game& g, int slot, int frames)
    {
        std::vector<int> shown;
        for (int n = 0; n < frames && g.booms[slot].boom == 1; ++n) {
            pl::test::RecordDraws(true);
            game::hero::explosion_step(g);
            const auto draws = drawsOf(g.player_boom);
            shown.push_back(draws.empty() ? kHeld : draws.back().frame);
        }
        return shown;
    }

    struct StartCase {
        int start;
        std::vector<int> shown; // the last entry is the step that frees the slot
    };
    const StartCase kStarts[] = {
        { -1, { 0, 1, 2, 3, 4, 5, 6, 7, kHeld } },
        { 0, { 1, 2, 3, 4, 5, 6, 7, kHeld } },
        { 8, { 9, kHeld, 0, 1, 2, 3, 4, 5, 6, 7, kHeld } },
        { 9, { kHeld, 0, 1, 2, 3, 4, 5, 6, 7, kHeld } },
    };

    TEST_F(HeroExplosions, EachStartPictureShowsItsSequence)
    {
        for (const StartCase& c : kStarts) {
            SCOPED_TRACE("start picture " + std::to_string(c.start));
            g.booms = {};
            g.booms[12] = { 1, c.start, 100, 50 };
            EXPECT_EQ(run(g, 12, 20), c.shown);
            EXPECT_EQ(g.booms[12].boom, 0);
            EXPECT_EQ(g.booms[12].frame, 0);
        }
    }

    TEST_F(HeroExplosions, APictureNineStartHoldsEveryExplosionForAFrame)
    {
        g.booms[3] = { 1, 2, 10, 10 };
        g.booms[20] = { 1, 9, 60, 60 };
        g.booms[27] = { 0, 5, 0, 0 }; // free slots cycle their pictures too, but not now
        pl::test::RecordDraws(true);
        game::hero::explosion_step(g);
        EXPECT_TRUE(drawsOf(g.player_boom).empty());
        EXPECT_EQ(g.booms[3].frame, 2);
        EXPECT_EQ(g.booms[20].frame, -1);
        EXPECT_EQ(g.booms[27].frame, 5);
        game::hero::explosion_step(g);
        EXPECT_EQ(g.booms[3].frame, 3);
        EXPECT_EQ(g.booms[20].frame, 0);
        EXPECT_EQ(g.booms[27].frame, 6);
    }

    TEST_F(HeroExplosions, OnlyTheFirstPictureNineIsTakenInAStep)
    {
        // A weapon-5 hit in its launch frame starts three slots at 8: all show 9 together, then
        // each of them in turn holds the pool for one step.
        for (int k = 1; k <= 3; ++k)
            g.booms[k] = { 1, 8, 10 * k, 0 };
        EXPECT_EQ(run(g, 3, 5), (std::vector<int> { 9, kHeld, kHeld, kHeld, 0 }));
        EXPECT_EQ(g.booms[1].frame, 0);
        EXPECT_EQ(g.booms[2].frame, 0);
    }

    TEST_F(HeroExplosions, SlotZerosCycleClearsTheWeaponFourKillCounter)
    {
        g.booms[0] = { 6, 5, 0, 0 }; // the counter, between kills
        game::hero::explosion_step(g);
        game::hero::explosion_step(g);
        EXPECT_EQ(g.booms[0].boom, 6);
        game::hero::explosion_step(g); // its picture reaches 8
        EXPECT_EQ(g.booms[0].boom, 0);
        EXPECT_EQ(g.booms[0].frame, 0);
    }

    TEST_F(HeroExplosions, RunningSlotsAreDrawnAtTheirPlaceTimesTheDisplayScale)
    {
        g.zoom = 2.0f;
        g.zoom2 = 1.5f;
        g.booms[0] = { 1, 2, 100, 40 }; // slot 0 sits 48 px to the left
        g.booms[7] = { 1, -1, 30, 60 };
        g.booms[8] = { 0, 3, 90, 90 };
        pl::test::RecordDraws(true);
        game::hero::explosion_step(g);
        const auto draws = drawsOf(g.player_boom);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].x, 104.0f);
        EXPECT_EQ(draws[0].y, 60.0f);
        EXPECT_EQ(draws[0].frame, 3);
        EXPECT_EQ(draws[1].x, 60.0f);
        EXPECT_EQ(draws[1].y, 90.0f);
        EXPECT_EQ(draws[1].frame, 0);
    }

} // namespace
} // namespace hero_test
