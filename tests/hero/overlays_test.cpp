// The hero picture and its winter hat, the darkness and the flash, the playfield frame, the
// pick-ups, and the heads-up display's chips and gauges.
#include "hero_fixture.h"

#include "game/hero/hero_rules.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <set>
#include <utility>

namespace hero_test {
namespace {

    using HeroOverlays = HeroFixture;

    // Each row covers a range of hero pictures and gives the hat's offset, which is added to the
    // hero position before zooming, and the hat frame to expect.
    struct HatCase {
        int first, last; // hero pictures
        int dx, dy, hat; // hat -1: none
    };
    // The rows cover pictures 1 to 34 without gaps. Pictures 8–17, 18–27 and 28–29 each share one
    // offset and frame, and the test still draws every picture in those ranges.
    const HatCase kHats[] = {
        { 1, 1, -4, -36, 0 },
        { 2, 2, 0, -36, 1 },
        { 3, 3, 0, -36, 2 },
        { 4, 4, 0, -36, 3 },
        { 5, 5, 4, -36, 4 },
        { 6, 6, 4, -26, 4 },
        { 7, 7, -4, -26, 0 },
        { 8, 17, -4, -36, 0 },
        { 18, 27, 4, -36, 4 },
        { 28, 29, 0, -36, 9 },
        { 30, 30, 0, -36, 8 },
        { 31, 31, 0, -36, 7 },
        { 32, 32, 0, -36, 6 },
        { 33, 33, 0, -36, 5 },
        { 34, 34, 0, 0, -1 },
    };

    TEST_F(HeroOverlays, OnLevelSeventeenTheHatFollowsEveryHeroPicture)
    {
        // Level 17 is the level under test for the hat. draw_hero is expected to set both santa
        // and snow to 1 there.
        g.l = 17;
        g.xpos = 200;
        g.ypos = 100;
        g.zoom = 2.0f;
        g.zoom2 = 1.5f;
        for (const HatCase& c : kHats) {
            for (int p = c.first; p <= c.last; ++p) {
                SCOPED_TRACE("hero picture " + std::to_string(p));
                g.player_sprite = p;
                pl::test::RecordDraws(true);
                game::hero::draw_hero(g);
                EXPECT_EQ(g.santa, 1);
                EXPECT_EQ(g.snow, 1);
                const auto hero = drawsOf(g.players[p]);
                ASSERT_EQ(hero.size(), 1u);
                // The hero lands at position times zoom on each axis: 200*2 = 400 and 100*1.5 =
                // 150.
                EXPECT_EQ(hero[0].x, 400.0f);
                EXPECT_EQ(hero[0].y, 150.0f);
                const auto hats = drawsOf(g.shapka);
                if (c.hat < 0) {
                    EXPECT_TRUE(hats.empty());
                    continue;
                }
                ASSERT_EQ(hats.size(), 1u);
                EXPECT_EQ(hats[0].frame, c.hat);
                // The offset is added before scaling. For picture 1 this gives 2*(200-4) = 392 and
                // 1.5*(100-36) = 96.
                EXPECT_EQ(hats[0].x, 2.0f * static_cast<float>(200 + c.dx));
                EXPECT_EQ(hats[0].y, 1.5f * static_cast<float>(100 + c.dy));
            }
        }
    }

    // On level 16 no hat is drawn, and the snow flag that was set beforehand comes back as 0.
    TEST_F(HeroOverlays, NoHatElsewhereAndNothingForAPictureOutsideTheStrip)
    {
        g.l = 16;
        g.snow = 1;
        g.player_sprite = 1;
        pl::test::RecordDraws(true);
        game::hero::draw_hero(g);
        EXPECT_TRUE(drawsOf(g.shapka).empty());
        EXPECT_EQ(g.snow, 0);
        // These values lie outside the 1..34 strip, and the draw log must stay completely empty,
        // without even the hero picture.
        for (int p : { 0, -1, 35 }) {
            SCOPED_TRACE("hero picture " + std::to_string(p));
            g.l = 17;
            g.player_sprite = p; // a walk cycle run on from the other way can leave such a value
            pl::test::RecordDraws(true);
            game::hero::draw_hero(g);
            EXPECT_TRUE(pl::test::Draws().empty());
        }
    }

    // With playerD on, picture 5 gives exactly two draws, hero and hat, and both must be pure red.
    // Afterwards green and blue read 255 again.
    TEST_F(HeroOverlays, TheImmortalitySwitchTintsHeroAndHatRed)
    {
        g.l = 17;
        g.playerD = 1;
        g.player_sprite = 5;
        pl::test::RecordDraws(true);
        game::hero::draw_hero(g);
        for (const auto& d : pl::test::Draws()) {
            EXPECT_EQ(d.r, 255);
            EXPECT_EQ(d.g, 0);
            EXPECT_EQ(d.b, 0);
        }
        EXPECT_EQ(pl::test::Draws().size(), 2u);
        int r = 0, gr = 0, b = 0;
        pl::GetColor(r, gr, b);
        EXPECT_EQ(gr, 255);
        EXPECT_EQ(b, 255);
    }

    // Weapon energy before and after a single pickup_step with take_weapon set.
    struct BandCase {
        int before, after;
    };
    // Energy rises to the top of the next band of 20, capped at 100. For example 0 goes to 20, but
    // 20 goes to 40 and 21 goes to 60. The values 99 and 100 both end at 100.
    const BandCase kBands[] = { { 0, 20 }, { 1, 40 }, { 20, 40 }, { 21, 60 }, { 40, 60 }, { 41, 80 }, { 60, 80 },
        { 61, 100 }, { 80, 100 }, { 99, 100 }, { 100, 100 } };

    TEST_F(HeroOverlays, AWeaponPickUpFillsToTheTopOfTheNextBand)
    {
        for (const BandCase& c : kBands) {
            SCOPED_TRACE("energy " + std::to_string(c.before));
            g.weapon_energy = c.before;
            g.take_weapon = 1;
            game::hero::pickup_step(g);
            EXPECT_EQ(g.weapon_energy, c.after);
        }
    }

    // take_weapon 3 and take_chip 2 still give one band raise (5 to 40), one extra chip (1 to 2),
    // and one sound of each kind. Both counters are cleared, so a second call adds nothing.
    TEST_F(HeroOverlays, ManyPickUpsInOneFrameGiveOneRaiseAndOneChip)
    {
        g.weapon_energy = 5;
        g.take_weapon = 3;
        g.take_chip = 2;
        g.chip = 1;
        game::hero::pickup_step(g);
        EXPECT_EQ(g.weapon_energy, 40);
        EXPECT_EQ(g.chip, 2);
        EXPECT_EQ(g.take_weapon, 0);
        EXPECT_EQ(g.take_chip, 0);
        EXPECT_EQ(soundsPlayed(), (std::vector<int> { 7, 17 }));
        game::hero::pickup_step(g);
        EXPECT_EQ(g.chip, 2);
    }

    // darkness_overlay with shadow1 1 arms the flash, and shadow1 2 makes hero_overlays show it.
    // Over 12 frames the white tile must appear exactly 10 times, fading from 1.0 in steps of 0.1.
    TEST_F(HeroOverlays, TheFlashAfterADarkRoomShowsTenFrames)
    {
        g.shadow1 = 1;
        game::hero::darkness_overlay(g); // sets the flash's start
        g.shadow1 = 2;
        std::vector<float> alphas;
        for (int n = 0; n < 12; ++n) {
            pl::test::RecordDraws(true);
            game::hero_overlays(g);
            for (const auto& d : drawsOf(g.tile_white)) {
                EXPECT_EQ(d.kind, pl::test::DrawCall::Tile);
                alphas.push_back(d.alpha);
            }
            // The global alpha must be 1.0 again after every frame, whatever alpha the tile used.
            EXPECT_EQ(pl::GetAlpha(), 1.0f);
        }
        ASSERT_EQ(alphas.size(), 10u);
        for (size_t i = 0; i < alphas.size(); ++i)
            EXPECT_NEAR(alphas[i], 1.0f - 0.1f * static_cast<float>(i), 1e-6f);
        // When the flash ends it clears shadow1 and light.
        EXPECT_EQ(g.shadow1, 0);
        EXPECT_EQ(g.light, 0.0f);
    }

    // The centre x is (100+24)*2 = 248. The black layer takes its y from ypos_ten as it was on
    // entry: 1.5*(50+30) = 120. The discs use the updated value.
    TEST_F(HeroOverlays, TheDarknessCentresOnTheHeroButNotAboveTheTop)
    {
        g.shadow1 = 1;
        g.xpos = 100;
        g.ypos = -300;
        // ypos -300 lies above the top, so ypos_ten must end at -144 and not at -300.
        g.ypos_ten = 50; // where the last frame left it
        g.zoom = 2.0f;
        g.zoom2 = 1.5f;
        pl::test::RecordDraws(true);
        game::hero::darkness_overlay(g);
        const auto black = drawsOf(g.ten10);
        ASSERT_EQ(black.size(), 1u);
        EXPECT_EQ(black[0].x, 248.0f);
        EXPECT_EQ(black[0].y, 120.0f);
        EXPECT_EQ(black[0].scaleX, 11.0f);
        EXPECT_EQ(black[0].alpha, 0.2f);
        const auto discs = drawsOf(g.ten);
        // The first four discs share alpha 0.5, and from there the alpha climbs 0.1 per disc to
        // 1.0 on the ninth.
        const float alpha[] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
        const float scale[] = { 3, 4, 5, 6, 7, 8, 9, 10, 11 };
        ASSERT_EQ(discs.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            SCOPED_TRACE("disc " + std::to_string(i + 1));
            EXPECT_EQ(discs[i].x, 248.0f);
            EXPECT_EQ(discs[i].y, 1.5f * (-144 + 30));
            EXPECT_EQ(discs[i].alpha, alpha[i]);
            // The first eight discs scale by zoom on each axis: disc 1 is 3*2 = 6 wide and 3*1.5 =
            // 4.5 high. The ninth is drawn at 11 unzoomed, like the black layer.
            EXPECT_EQ(discs[i].scaleX, i < 8 ? scale[i] * 2.0f : 11.0f);
            EXPECT_EQ(discs[i].scaleY, i < 8 ? scale[i] * 1.5f : 11.0f);
        }
        EXPECT_EQ(g.ypos_ten, -144);
        EXPECT_EQ(g.light, 1.0f);
        float sx = 0, sy = 0;
        // Scale and alpha must be restored to the zoom and 1.0 after the overlay.
        pl::GetScale(sx, sy);
        EXPECT_EQ(sx, 2.0f);
        EXPECT_EQ(sy, 1.5f);
        EXPECT_EQ(pl::GetAlpha(), 1.0f);
    }

    // With the generated pictures, a dark room is dark across the room but shows the floor a
    // few cells ahead of the hero: a hazard there can be seen before he walks into it.
    TEST_F(HeroOverlays, ADarkRoomShowsTheCellsAheadOfTheHeroAndHidesTheFarSide)
    {
        // As the game loads and draws them.
        pl::SetMaskColor(255, 0, 255);
        // Mask colour and blend are set as the game sets them, so the pixel readings below match
        // the real overlay.
        pl::SetBlend(pl::ALPHABLEND);
        const std::string sprites = (testing_support::runDir() / "sprites").string();
        g.ten = pl::LoadImage(sprites + "/ten1.png");
        g.ten10 = pl::LoadImage(sprites + "/ten10_black.png");
        ASSERT_TRUE(g.ten && g.ten10);
        g.shadow1 = 1;
        g.xpos = 24;
        g.ypos = 156;
        g.ypos_ten = 156;
        // The probe point sits 24 px right of and 30 px below the hero position, the same centre
        // offsets the previous test derives.
        const int cx = g.xpos + 24, cy = g.ypos + 30;
        struct Case {
            int cells;
            float least, most; // share of the unlit brightness
        };
        // Each case probes 48 px per cell to the right of the centre. The near cells keep at least
        // three quarters or more of the brightness, and seven cells away almost nothing is left.
        for (const Case c : { Case { 0, 0.75f, 1.0f }, Case { 2, 0.7f, 1.0f }, Case { 3, 0.35f, 1.0f },
                 Case { 7, 0.0f, 0.1f }, Case { 10, 0.0f, 0.02f } }) {
            SCOPED_TRACE(std::to_string(c.cells) + " cells from the hero");
            // The white tile fills the back buffer before each reading, so the low byte of the
            // pixel gives the unlit brightness for the ratio.
            pl::TileImage(g.tile_white);
            const int lit = static_cast<int>(pl::test::BackPixel(cx + 48 * c.cells, cy) & 0xff);
            game::hero::darkness_overlay(g);
            const float share
                = static_cast<float>(pl::test::BackPixel(cx + 48 * c.cells, cy) & 0xff) / static_cast<float>(lit);
            EXPECT_GE(share, c.least);
            EXPECT_LE(share, c.most);
        }
    }

    // The count of 46 equals the size of the expected set, so each border cell is drawn exactly
    // once. That is 13 cells each in the rows at y -48 and 384, plus 10 cells each in the columns
    // at x -48 and 624. The corners are not drawn.
    TEST_F(HeroOverlays, TheBlackFrameSurroundsThePlayField)
    {
        pl::test::RecordDraws(true);
        game::hero::playfield_frame(g);
        std::set<std::pair<int, int>> at;
        for (const auto& d : drawsOf(g.tile_black))
            at.insert({ static_cast<int>(d.x), static_cast<int>(d.y) });
        EXPECT_EQ(drawsOf(g.tile_black).size(), 46u);
        std::set<std::pair<int, int>> expected;
        for (int x = 0; x <= 576; x += 48) {
            expected.insert({ x, -48 });
            expected.insert({ x, 384 });
        }
        for (int y = 0; y <= 432; y += 48) {
            expected.insert({ -48, y });
            expected.insert({ 624, y });
        }
        EXPECT_EQ(at, expected);
    }

    // x positions of one picture in the draw log.
    std::vector<int> xsOf(int handle)
    {
        // Positions are truncated to int so they can be compared with whole-pixel expectations.
        std::vector<int> xs;
        for (const auto& d : drawsOf(handle))
            xs.push_back(static_cast<int>(d.x));
        return xs;
    }

    TEST_F(HeroOverlays, ChipsShowUpToTwoAndBlinkFromThree)
    {
        g.indicator = 1;
        // The chips are expected at x 33 and 55 even with ikranx 100, which shows the display
        // ignores the slide origin.
        g.ikranx = 100; // a slide shifts the origin; the display stays in place
        g.chip = 2;
        pl::test::RecordDraws(true);
        game::hero::heads_up_display(g);
        EXPECT_EQ(xsOf(g.chip3), (std::vector<int> { 33, 55 }));
        EXPECT_EQ(drawsOf(g.chip3)[0].y, 341.0f);
        // With 4 chips, the 16 frames show three chip pictures in blocks of four frames,
        // alternating with four blank frames, and the pattern starts blank.
        g.chip = 4;
        std::string shown;
        for (int n = 0; n < 16; ++n) {
            pl::test::RecordDraws(true);
            game::hero::heads_up_display(g);
            shown += drawsOf(g.chip3).empty() ? '.' : (drawsOf(g.chip3).size() == 3 ? '3' : '?');
        }
        EXPECT_EQ(shown, "....3333....3333");
    }

    // weapon and heat before cooling, then the lamps expected as (x, index into indikators 2..4).
    struct HeatCase {
        int weapon, power; // heat before the display cools it by one
        std::vector<std::pair<int, int>> lamps; // (x, picture index) after the frame at x 16
    };
    // The lamps step 16 px from x 17, except weapon 0, which starts at 33. Weapon 5 at heat 1
    // cools to 0 and still shows one lamp.
    const HeatCase kHeat[] = {
        { 0, 30, { { 33, 2 }, { 49, 2 }, { 65, 2 }, { 81, 2 }, { 97, 2 } } },
        { 1, 12, { { 17, 4 }, { 33, 4 }, { 49, 4 }, { 65, 4 } } },
        { 2, 21, { { 17, 4 }, { 33, 4 }, { 49, 4 }, { 65, 3 }, { 81, 2 } } },
        { 3, 26, { { 17, 4 }, { 33, 4 }, { 49, 4 }, { 65, 4 }, { 81, 3 }, { 97, 2 } } },
        { 4, 6, { { 17, 4 }, { 33, 3 } } },
        { 5, 17, { { 17, 4 }, { 33, 4 }, { 49, 3 }, { 65, 2 }, { 81, 2 } } },
        { 5, 1, { { 17, 4 } } },
    };

    TEST_F(HeroOverlays, TheHeatGaugeLightsItsLampsInTheWeaponsColours)
    {
        g.indicator = 1;
        for (const HeatCase& c : kHeat) {
            SCOPED_TRACE("weapon " + std::to_string(c.weapon) + " heat " + std::to_string(c.power));
            g.weapon = c.weapon;
            g.weapon_energy = 0;
            g.power = c.power;
            pl::test::RecordDraws(true);
            game::hero::weapon_cooling(g); // as the frame runs them: the cooling, then the display
            game::hero::heads_up_display(g);
            std::vector<std::pair<int, int>> lamps;
            for (const auto& d : pl::test::Draws()) {
                if (d.x >= 100.0f || d.x == 16.0f)
                    continue; // the energy gauge and the heat gauge's frame
                for (int i = 2; i <= 4; ++i)
                    if (d.handle == g.indikators[i])
                        lamps.push_back({ static_cast<int>(d.x), i });
            }
            EXPECT_EQ(lamps, c.lamps);
            // The display itself does not cool, so the heat drops by exactly the one step that
            // weapon_cooling takes.
            EXPECT_EQ(g.power, c.power - 1);
        }
    }

    // Cooling takes one off and stops at 0. Values above 100 are pulled down to 100, so 150 and
    // 101 both end at 100.
    TEST_F(HeroOverlays, TheHeatCoolsWithinItsBounds)
    {
        g.indicator = 1;
        const std::pair<int, int> kCool[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 100, 99 }, { 101, 100 }, { 150, 100 } };
        for (auto [before, after] : kCool) {
            g.power = before;
            game::hero::weapon_cooling(g);
            EXPECT_EQ(g.power, after) << "from " << before;
        }
        // With indicator off, cooling leaves the heat alone and the display draws nothing.
        g.indicator = 0;
        g.power = 40;
        pl::test::RecordDraws(true);
        game::hero::weapon_cooling(g);
        game::hero::heads_up_display(g);
        EXPECT_EQ(g.power, 40);
        EXPECT_TRUE(pl::test::Draws().empty());
    }

    TEST_F(HeroOverlays, TheEnergyGaugeBlinksTheLastShotsOfABand)
    {
        g.indicator = 1;
        struct EnergyCase {
            int weapon, energy;
            std::string lamp3; // lamp at x 561 over four frames: s steady, b blinking on, . off
            int lamps12; // lamps 1 and 2 lit steadily
        };
        // With weapon 3, energy 41 and 42 make the lamp at 561 blink on in the middle two of four
        // frames, and 43 keeps it lit. With weapon 2 at 42 that lamp stays off.
        const EnergyCase kEnergy[] = {
            { 3, 42, ".bb.", 2 },
            { 3, 43, "ssss", 2 },
            { 3, 41, ".bb.", 2 },
            { 2, 42, "....", 2 },
        };
        for (const EnergyCase& c : kEnergy) {
            SCOPED_TRACE("energy " + std::to_string(c.energy));
            g.weapon = c.weapon;
            g.weapon_energy = c.energy;
            // weapon_indikator starts at 0 in every case, so the blink pattern begins at the same
            // phase each time.
            g.weapon_indikator = 0;
            std::string lamp3;
            for (int n = 0; n < 4; ++n) {
                pl::test::RecordDraws(true);
                game::hero::heads_up_display(g);
                const auto xs = xsOf(g.indikators[4]);
                const auto lamp = std::count(xs.begin(), xs.end(), 561);
                // The draw log cannot tell steady from blinking, so the letter depends only on the
                // energy. The expected string checks the pattern across frames.
                lamp3 += lamp == 0 ? '.' : (c.energy > 42 ? 's' : 'b');
                const auto yellow = xsOf(g.indikators[3]);
                // The yellow lamp at 529 and the lamp at 545 must be drawn exactly once in every
                // frame of every case.
                EXPECT_EQ(std::count(yellow.begin(), yellow.end(), 529), 1);
                EXPECT_EQ(std::count(xs.begin(), xs.end(), 545), c.lamps12 >= 2 ? 1 : 0);
            }
            EXPECT_EQ(lamp3, c.lamp3);
        }
    }

} // namespace
} // namespace hero_test
