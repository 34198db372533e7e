// The hero picture, tinted red while the developer's immortality switch is on, with a winter
// hat on the snowy level 17; and the sound and drawing helpers the hero's steps share.
#include "game/hero/hero_rules.h"
#include "game/hero/hero_tables.h"
#include "game/state/game.h"

namespace game::hero {

void play_sound(const Game& g, int number, pl::Channel channel)
{
    if (g.sound == 1)
        pl::PlaySound(g.sounds[number], channel);
}

void draw_at(const Game& g, pl::Image image, int32_t x, int32_t y, int32_t frame)
{
    pl::DrawImage(image, static_cast<float>(x) * g.zoom, static_cast<float>(y) * g.zoom2, frame);
}

void draw_hero(Game& g)
{
    g.santa = g.l == 17 ? 1 : 0;
    g.snow = g.santa;
    if (g.playerD == 1)
        pl::SetColor(255, 0, 0);
    else
        pl::SetColor(255, 255, 255);
    const int32_t p = g.player_sprite;
    if (p >= 1 && p <= kHeroPictures) { // a picture outside the strip draws nothing
        draw_at(g, g.players[p], g.xpos, g.ypos, 0);
        if (g.santa == 1) {
            if (const auto hat = hat_for(p))
                draw_at(g, g.shapka, g.xpos + hat->dx, g.ypos + hat->dy, hat->picture);
        }
    }
    pl::SetColor(255, 255, 255);
}

} // namespace game::hero
