// Placing a room picture: the room is laid out in room pixels, and every room position is
// multiplied by the display scale pair (zoom across, zoom2 down) before it is drawn, so the
// 624 by 384 room fills the display whatever the screen mode.
#pragma once

#include "game/state/game.h"
#include "platform/platform.h"

#include <cstdint>

namespace game {

// Draws `frame` of `image` with its top-left corner at room position (x, y). A frame the
// strip does not have (a plane value from a room file is any integer) draws nothing; the
// frame is only handed on, never used to look anything up here.
inline void draw_at_room_position(const Game& g, pl::Image image, int32_t x, int32_t y, int32_t frame)
{
    pl::DrawImage(image, static_cast<float>(x) * g.zoom, static_cast<float>(y) * g.zoom2, frame);
}

// Left and top edges of cell k (1..104), from the cell origins the cell pass keeps.
inline int32_t cell_left(const Game& g, int k) { return g.a[rooms::cellColumn(k)]; }
inline int32_t cell_top(const Game& g, int k) { return g.b[rooms::cellRow(k)]; }

} // namespace game
