// Placeholder steps until the rooms subsystem is in; delete this file when it lands.
#include "game/rooms/room_steps.h"
#include "game/state/game.h"

namespace game {
RoomStep room_step(Game& g) { room_step_after_capture(g); return RoomStep::Continue; }
void room_step_after_capture(Game&) {}
void room_loader(Game& g) { g.Load = 0; }
void room_entry_setup(Game& g) { g.new_xy = 3; g.time = 0; }
bool transition_capture(Game& g) { g.grab = 0; return false; }
void write_room_state(Game& g) { g.save2 = 0; }
} // namespace game
