// Over the hero and his shots: plane 4 of the room (foreground, and the patrol markers, which
// are drawn like any other frame), then the 104 snowflakes. Flakes are drawn on every level;
// where it does not snow the cell pass keeps them parked outside the room.
#include "game/render/render_steps.h"
#include "game/render/room_position.h"
#include "game/state/game.h"

namespace game {

void draw_foreground(Game& g)
{
    for (int k = 1; k <= rooms::kCells; ++k)
        draw_at_room_position(g, g.tab5, cell_left(g, k), cell_top(g, k), g.cells[k].f5);
    for (int k = 1; k <= rooms::kCells; ++k)
        draw_at_room_position(g, g.flake, g.cells[k].snow_x, g.cells[k].snow_y, 0);
}

} // namespace game
