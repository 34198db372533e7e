// The steps of the editor's event pass that belong to its shell: start-up, the pass itself with
// its command step, the room navigation with New and Open, and the load and save steps that move
// a room between memory, its room file, the blank-room template and the clipboard.
#pragma once

#include "editor/shell/editor_state.h"

#include <functional>
#include <string>

namespace editor {

// Where a step hands the pass on.
enum class Next {
    Go, // on to the following step of the pass
    Load, // the load step
    Save, // the save step
    Draw, // the drawing step
};

// The whole program on the real window: start-up, the event loop until an end, and the end of
// the window layer; returns the exit status. `before_loop` runs after start-up (a test queues
// the input that ends the run there).
int run_program(int argc, char** argv, const std::function<void(Editor&)>& before_loop = {});

// Pictures, window, toolbar, canvas, info fields and menus; leaves the canvas as the drawing
// surface with the keyboard focus.
void start_up(Editor& e);
// The event loop: one pass per window event while Escape is not held at the loop's test.
void run_editor(Editor& e);
// One event pass.
void event_pass(Editor& e);

// Commands of the current event, show and hide, info fields, canvas focus, right click.
Next command_step(Editor& e);
// Writes the eight info fields.
void write_info_fields(Editor& e);
// The status text for the room now current.
std::string status_text(const Editor& e);
// The console line of the current event.
std::string console_line();

// The room file of the current room, relative to the working folder.
std::string room_file(const Editor& e);
// Fills the cells from the room file, the template or the clipboard, as the flags ask; ends in
// the save step or the drawing step, with clear1, cut1 and paste1 at 0.
Next load_step(Editor& e);
// Writes the cells to the clipboard or the room file; Copy writes both, Cut goes on to the load.
Next save_step(Editor& e);

// Toolbar buttons 0 and 1 (levels 14 to 18 are skipped).
void previous_level(Editor& e);
void next_level(Editor& e);
// W, S, A, D: true when a key moved the room (the load step follows).
bool navigation_keys(Editor& e);
// New's deletion of the level's rooms (-50..50 both ways), then room (0, 0) blank.
void delete_level_rooms(Editor& e);
// Open: the level number from the chosen folder.
void open_level(Editor& e);

} // namespace editor
