// Everything laid over the room for the hero: the darkness of a dark room with its circle of
// light, the flash when the light comes back, the black frame around the play field, the
// frame's pick-ups, and the heads-up display with chips, weapon heat and weapon energy.
#include "game/hero/hero_rules.h"
#include "game/hero/hero_tables.h"
#include "game/rooms/level_rules.h"
#include "game/state/game.h"

namespace game {
namespace hero {

    namespace {
        constexpr int32_t kDarkTop = -144; // the circle of light follows the hero no higher

        // A darkness picture centred on (x, y), at a scale that is (or is not) the display's.
        void draw_disc(
            const Game& g, pl::Image image, int32_t x, int32_t y, float alpha, float scale, bool display_scaled)
        {
            pl::SetAlpha(alpha);
            if (display_scaled)
                pl::SetScale(scale * g.zoom, scale * g.zoom2);
            else
                pl::SetScale(scale, scale);
            draw_at(g, image, x, y, 0);
        }

        struct Disc {
            float alpha, scale;
        };
        constexpr std::array<Disc, 8> kLightDiscs = { {
            { 0.5f, 3.0f },
            { 0.5f, 4.0f },
            { 0.5f, 5.0f },
            { 0.5f, 6.0f },
            { 0.6f, 7.0f },
            { 0.7f, 8.0f },
            { 0.8f, 9.0f },
            { 0.9f, 10.0f },
        } };

        // Heads-up display pictures sit at fixed places on the screen, whatever the slide.
        void draw_hud(const Game& g, pl::Image image, int32_t x, int32_t y)
        {
            pl::DrawImage(image, static_cast<float>(x) * g.zoom - static_cast<float>(g.ikranx),
                static_cast<float>(y) * g.zoom2, 0);
        }
    } // namespace

    void darkness_overlay(Game& g)
    {
        if (g.shadow1 != 1)
            return;
        pl::MidHandleImage(g.ten10); // lasts: the teleport blackout draws this picture too
        draw_disc(g, g.ten10, g.xpos + 24, g.ypos_ten + 30, 0.2f, 11.0f, false); // last frame's centre
        pl::MidHandleImage(g.ten);
        g.ypos_ten = g.ypos < kDarkTop ? kDarkTop : g.ypos;
        for (const Disc& d : kLightDiscs)
            draw_disc(g, g.ten, g.xpos + 24, g.ypos_ten + 30, d.alpha, d.scale, true);
        draw_disc(g, g.ten, g.xpos + 24, g.ypos_ten + 30, 1.0f, 11.0f, false);
        g.light = 1.0f;
        pl::SetAlpha(1.0f);
        pl::SetScale(g.zoom, g.zoom2);
    }

    void flash_overlay(Game& g)
    {
        if (g.shadow1 != 2)
            return;
        pl::SetAlpha(g.light);
        pl::TileImage(g.tile_white, 0.0f, 0.0f);
        pl::SetAlpha(1.0f);
        g.light -= 0.1f;
        if (!(g.light > 0.0f)) {
            g.light = 0.0f;
            g.shadow1 = 0;
        }
    }

    void playfield_frame(Game& g)
    {
        for (int32_t x = 0; x <= 576; x += 48) {
            draw_at(g, g.tile_black, x, -48, 0);
            draw_at(g, g.tile_black, x, 384, 0);
        }
        for (int32_t y = 0; y <= 432; y += 48) {
            draw_at(g, g.tile_black, -48, y, 0);
            draw_at(g, g.tile_black, 624, y, 0);
        }
    }

    void pickup_step(Game& g)
    {
        // However many items the cell pass counted this frame: one raise, one chip.
        if (g.take_weapon > 0) {
            if (const auto energy = energy_after_pickup(g.weapon_energy))
                g.weapon_energy = *energy;
            play_sound(g, 7);
            g.take_weapon = 0;
        }
        if (g.take_chip > 0) {
            g.chip += 1;
            play_sound(g, 17);
            g.take_chip = 0;
        }
    }

    void weapon_cooling(Game& g)
    {
        // The weapon cools only while the heads-up display is shown.
        if (g.indicator != 1)
            return;
        g.power -= 1;
        if (g.power < 1)
            g.power = 0;
        if (g.power > 99)
            g.power = 100;
    }

    void heads_up_display(Game& g)
    {
        if (g.indicator != 1)
            return;
        // Chips; three or more blink four frames on, four off.
        if (g.chip == 1)
            draw_hud(g, g.chip3, 133, 341);
        if (g.chip == 2) {
            draw_hud(g, g.chip3, 133, 341);
            draw_hud(g, g.chip3, 155, 341);
        }
        if (rooms::exit_opens(g.chip)) {
            g.indicator_chip_time += 1;
            if (g.indicator_chip_time > 8)
                g.indicator_chip_time = 1;
        }
        if (g.indicator_chip_time > 4) {
            draw_hud(g, g.chip3, 133, 341);
            draw_hud(g, g.chip3, 155, 341);
            draw_hud(g, g.chip3, 177, 341);
        }

        // Heat gauge.
        draw_hud(g, g.indikators[1], 16, 352);
        if (g.weapon >= 1 && g.weapon <= 5)
            draw_hud(g, g.indikators[static_cast<int>(Lamp::Green)], 17, 352);
        if (g.weapon >= 0 && g.weapon <= 5) {
            for (int i = 0; i < 5; ++i)
                if (g.power > kHeatLampThreshold[i])
                    draw_hud(g, g.indikators[static_cast<int>(kHeatLamps[g.weapon][i])], kHeatLampX[i], 352);
        }

        // Energy gauge: the lamp of the current band blinks while one or two shots of it are left.
        auto energy_lamp
            = [&g](int lamp) { return g.indikators[static_cast<int>(lamp == 1 ? Lamp::Yellow : Lamp::Green)]; };
        draw_hud(g, g.indikators[1], 512, 352);
        for (int lamp = 1; lamp <= 5; ++lamp)
            if (g.weapon >= lamp && g.weapon_energy > 20 * (lamp - 1) + 2)
                draw_hud(g, energy_lamp(lamp), kEnergyLampX[lamp - 1], 352);
        g.weapon_indikator += 1;
        if (g.weapon_indikator > 3)
            g.weapon_indikator = 0;
        for (int lamp = 1; lamp <= 5; ++lamp)
            if (g.weapon >= lamp && g.weapon_energy < 20 * (lamp - 1) + 3 && g.weapon_indikator > 1)
                draw_hud(g, energy_lamp(lamp), kEnergyLampX[lamp - 1], 352);
    }

} // namespace hero

void hero_overlays(Game& g)
{
    hero::darkness_overlay(g);
    hero::flash_overlay(g);
    hero::playfield_frame(g);
}

void pickups(Game& g)
{
    hero::pickup_step(g);
    hero::weapon_cooling(g);
}

void heads_up(Game& g) { hero::heads_up_display(g); }

} // namespace game
