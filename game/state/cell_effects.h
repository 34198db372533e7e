// What a cell's turn starts besides its rules: an explosion in a slot of the pool, a sound.
// Shared by the cell pass and the enemies and hazards it runs.
#pragma once

#include "game/state/game.h"

#include <cstdint>

namespace game {

// Starts explosion slot n (0..30) with its first picture at (x, y).
inline void start_explosion(Game& g, int n, int32_t frame, int32_t x, int32_t y)
{
    Explosion& e = g.booms[n];
    e.boom = 1;
    e.frame = frame;
    e.x = x;
    e.y = y;
}

// Plays sound n (sounds[n]) on `channel`, 0 for a free one, while the sound option is on.
inline void play_cell_sound(Game& g, int n, pl::Channel channel = 0)
{
    if (g.sound == 1)
        pl::PlaySound(g.sounds[n], channel);
}

} // namespace game
