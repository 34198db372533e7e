// The per-room reset and the parking of shots and explosions on room entry (the end of the
// room step). The room-entry set-up itself is a frame step (room_steps.h).
#pragma once

namespace game {
struct Game;

// new_xy = 1: object offsets, enemy shots and fire counters of every cell start afresh
// (new_xy becomes 2); new_xy2 = 1: the hero's shots are parked and explosions 1..20 cleared.
void per_room_reset(Game& g);

} // namespace game
