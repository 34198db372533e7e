// Entering a room: the per-room reset and the parking of shots and explosions (end of the room
// step), and the room-entry set-up after the loader (frame step 5).
#include "game/rooms/room_entry.h"
#include "game/rooms/object_kinds.h"
#include "game/rooms/room_steps.h"
#include "game/state/game.h"

namespace game {

void per_room_reset(Game& g)
{
    if (g.new_xy == 1) {
        for (int k = 1; k <= rooms::kCells; ++k) {
            Cell& c = g.cells[k];
            c.x = 0;
            c.y = 0;
            c.px = 1700; // the cell's enemy shot is parked
            c.f4_fire = 0;
        }
        // Two objects of this one room start two cells to the right of where they stand.
        if (g.l == 3 && g.level_x == 1 && g.level_y == 6) {
            g.cells[74].x = 96;
            g.cells[75].x = 96;
        }
        g.new_xy = 2;
    }
    if (g.new_xy2 == 1) {
        // The hero's shots leave the room far above it, keeping their kinds; explosions 1 to 20
        // stop, while slot 0 and 21 to 30 run on into the new room.
        for (int j = 1; j <= 5; ++j)
            g.pula[j].y = -1700;
        for (int k = 1; k <= 20; ++k) {
            g.booms[k].boom = 0;
            g.booms[k].frame = 0;
        }
        g.new_xy2 = 0;
    }
}

void room_entry_setup(Game& g)
{
    if (g.new_xy != 2)
        return;
    auto object_left = [&](int k) { return g.a[rooms::cellColumn(k)] + g.cells[k].x; };
    // Each rule runs over all cells before the next one.
    for (int k = 1; k <= rooms::kCells; ++k) {
        int32_t& f4 = g.cells[k].f4;
        if (kinds::walker1_on_entry(f4)) {
            if (g.xpos < object_left(k))
                f4 = 1;
            else if (g.xpos > object_left(k))
                f4 = 25;
        }
    }
    for (int k = 1; k <= rooms::kCells; ++k) {
        int32_t& f4 = g.cells[k].f4;
        if (kinds::flyer_moving_right(f4) && g.xpos < object_left(k))
            f4 = 28;
        else if (kinds::flyer_moving_left(f4) && g.xpos > object_left(k))
            f4 = 27;
    }
    for (int k = 1; k <= rooms::kCells; ++k)
        g.cells[k].f3_time = g.cells[k].f4_time2;
    for (int k = 1; k <= rooms::kCells; ++k)
        if (kinds::cycling_trap(g.cells[k].f4))
            g.cells[k].f4 = 32; // the trap's safe picture
    for (int k = 1; k <= rooms::kCells; ++k)
        if (kinds::weapon_item(g.cells[k].f3))
            g.cells[k].f3 = 6;
    g.time = 0;
    g.new_xy = 3;
}

} // namespace game
