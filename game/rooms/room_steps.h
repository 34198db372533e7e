// The steps of a game frame that the rooms subsystem runs (called by the frame loop).
#pragma once

#include <functional>

namespace game {
struct Game;

// Where the room step keeps what the hero changed in the rooms: the room-state files, or a store
// of its own for whatever plays the rules without them.
struct RoomStates {
    // The room (level_x, level_y) from the cells, asked for by save2 = 1, which it clears.
    std::function<void(Game&)> write;
    // The resets asked for by zatichka = 1 and zatichka_2 = 1, which it clears.
    std::function<void(Game&)> reset;
};
// The room-state files in the working folder.
const RoomStates& room_state_files();

enum class RoomStep {
    Continue, // go on with the jump step
    Capture, // a transition starts: this frame is a capture frame, continue at the room drawing
};

// Frame step 2: developer room keys, room exits and transition starts, slide motion, drawing
// origin, then room_step_after_capture's work.
RoomStep room_step(Game& g, const RoomStates& states = room_state_files());
// The rest of step 2 from the old-room picture on: room-state writer, direction change,
// room-state resets, per-room reset. The double pass of a dissolve re-enters here.
void room_step_after_capture(Game& g, const RoomStates& states = room_state_files());
// Frame step 4: missing-file texts; reads the room and its state while Load = 1.
void room_loader(Game& g);
// Frame step 5 (new_xy = 2): the room-entry set-up.
void room_entry_setup(Game& g);
// Frame step 14: transition capture and dissolve fade. True when the capture asks for the
// double pass (the frame continues at room_step_after_capture).
bool transition_capture(Game& g);
// Where the F2 save enters the room step: the old-room picture beside a sliding room, then the
// room-state writer (when save2 = 1) for the room the hero stands in; clears load_f3_go and
// returns to the caller without the rest of the room step.
void write_room_state(Game& g);

} // namespace game
