// The screen-mode table, the speed table and the window / full-screen switch.
#include "game/shell/options.h"
#include "game/state/game.h"

#include <array>

namespace game {

namespace {
    struct ScalePair {
        float zoom, zoom2;
        bool fixed; // false: the free scale of mode 7, adjusted by its own keys
    };
    // The room is 624 by 384 pixels; each pair stretches it over the display in its own way.
    constexpr std::array<ScalePair, kScreenModes> kScreenModeTable { {
        { 1.026f, 1.25f, true },
        { 1.0f, 1.2f, true },
        { 1.0f, 1.25f, true },
        { 1.062f, 1.2f, true },
        { 1.062f, 1.25f, true },
        { 1.062f, 1.333f, true },
        { 1.062f, 1.0f, true },
        { 0.0f, 0.0f, false },
        { 1.0f, 1.0f, true },
    } };

    // Milliseconds slept per play frame for each step of the title's "Speed" item.
    constexpr std::array<int, 9> kSpeedTable { 0, 10, 20, 30, 40, 50, 60, 70, 80 };
}

void apply_screen_mode(Game& g)
{
    if (g.screen < 0 || g.screen >= kScreenModes)
        return;
    const ScalePair& pair = kScreenModeTable[static_cast<size_t>(g.screen)];
    if (!pair.fixed)
        return;
    g.zoom = pair.zoom;
    g.zoom2 = pair.zoom2;
}

void step_title_speed(Game& g)
{
    g.delay2 += 1;
    if (g.delay2 < 0 || g.delay2 >= static_cast<int>(kSpeedTable.size()))
        g.delay2 = 0;
    g.Delay1 = kSpeedTable[static_cast<size_t>(g.delay2)];
}

void switch_display(Game& g, DisplayScale rescale)
{
    if (g.full_screen == 1) {
        pl::Graphics(640, 480, 32, 60, 0);
        g.full_screen = 2;
        pl::SetBlend(pl::ALPHABLEND);
        if (rescale == DisplayScale::Both)
            pl::SetScale(g.zoom, g.zoom2);
    }
    if (g.full_screen == 3) {
        pl::Graphics(640, 480, 0, 60, 0);
        g.full_screen = 0;
        pl::SetBlend(pl::ALPHABLEND);
        pl::SetScale(g.zoom, g.zoom2);
    }
}

} // namespace game
