// One game frame as a table of its steps, and the game loop that runs it. Play uses the real
// steps; whatever runs the game's rules without a window (the checks of the levels, the fuzz
// targets) runs the same frame with the drawing steps doing nothing and, where it keeps the
// rooms and their states itself, a room step and a room loader of its own; a test may put its
// own steps in any place to follow the order and the jumps of a frame.
#pragma once

#include "game/cells/cell_steps.h"
#include "game/hero/hero_steps.h"
#include "game/render/render_steps.h"
#include "game/roomeditor/roomeditor_steps.h"
#include "game/rooms/room_steps.h"
#include "game/shell/screens.h"
#include "game/shell/shell_steps.h"

#include <functional>

namespace game {

struct FrameSteps {
    using Step = std::function<void(Game&)>;
    std::function<RoomStep(Game&)> room_step = [](Game& g) { return game::room_step(g); }; // 2
    Step room_step_after_capture = [](Game& g) { game::room_step_after_capture(g); }; // 2, double pass
    Step jump_step = game::jump_step; // 3
    Step room_loader = game::room_loader; // 4
    Step room_entry_setup = game::room_entry_setup; // 5
    Step weapon_step = game::weapon_step; // 6
    Step cell_pass = game::cell_pass; // 7
    Step draw_room = game::draw_room; // 9
    Step draw_hero_shots = game::draw_hero_shots; // 11
    std::function<HeroStep(Game&)> hero_step = game::hero_step; // 12
    Step hero_picture = game::hero_picture; // 12
    Step draw_foreground = game::draw_foreground; // 13
    std::function<bool(Game&)> transition_capture = game::transition_capture; // 14
    Step hero_overlays = game::hero_overlays; // 16
    Step pickups = game::pickups; // 16
    Step heads_up = game::heads_up; // 16
    Step room_editor = game::room_editor; // 18
    Step text_overlay = game::text_overlay; // 22
};

// The steps given with every step that only draws doing nothing: the rules of a frame alone.
FrameSteps without_drawing(FrameSteps steps = {});

// How a frame ends.
enum class FrameEnd {
    Present, // go on with the quit prompt (when open) and the frame end
    Respawn, // back to the loop test: this frame is neither presented nor cleared
    NextLevel, // level exit
    Ending, // exit of an episode's last level
};

// Steps 1 to 24 of a frame with the given steps (the quit prompt itself runs after them, while
// quit = 1): one pass of the game loop from its loop test on, up to the frame's presenting.
FrameEnd frame_step(Game& g, const FrameSteps& steps);

// The game loop with the given steps, entered at its loop test.
Screen play(Game& g, const FrameSteps& steps);

} // namespace game
