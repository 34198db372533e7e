// The steps that the game loop calls from the other parts of the game, as one table. Play uses
// the real steps; a test may put its own in their places to follow the order and the jumps of
// a frame.
#pragma once

#include "game/cells/cell_steps.h"
#include "game/hero/hero_steps.h"
#include "game/render/render_steps.h"
#include "game/roomeditor/roomeditor_steps.h"
#include "game/rooms/room_steps.h"
#include "game/shell/screens.h"

namespace game {

struct FrameSteps {
    RoomStep (*room_step)(Game&) = game::room_step; // 2
    void (*room_step_after_capture)(Game&) = game::room_step_after_capture; // 2, double pass
    void (*jump_step)(Game&) = game::jump_step; // 3
    void (*room_loader)(Game&) = game::room_loader; // 4
    void (*room_entry_setup)(Game&) = game::room_entry_setup; // 5
    void (*weapon_step)(Game&) = game::weapon_step; // 6
    void (*cell_pass)(Game&) = game::cell_pass; // 7
    void (*draw_room)(Game&) = game::draw_room; // 9
    void (*draw_hero_shots)(Game&) = game::draw_hero_shots; // 11
    HeroStep (*hero_step)(Game&) = game::hero_step; // 12
    void (*draw_foreground)(Game&) = game::draw_foreground; // 13
    bool (*transition_capture)(Game&) = game::transition_capture; // 14
    void (*hero_overlays)(Game&) = game::hero_overlays; // 16
    void (*room_editor)(Game&) = game::room_editor; // 18
};

// The game loop with the given steps, entered at its loop test.
Screen play(Game& g, const FrameSteps& steps);

} // namespace game
