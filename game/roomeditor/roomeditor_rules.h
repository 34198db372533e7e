// The pieces of the in-game room editor, called by its loop (editor_loop.cpp): the pointer with
// its hit test and painting, the value keys, the room file load and save, the room navigation
// and the tile palettes.
#pragma once

#include "platform/platform.h"

#include <string>

namespace game {
struct Game;

namespace editor_keys {
    constexpr int R = 82, W = 87, S = 83, A = 65, D = 68, Z = 90, E = 69, X = 88;
} // namespace editor_keys

// The room file of the room the editor points at: (l, level_x, level_y) as they stand.
std::string editor_room_file(const Game& g);

// Whether the pointer's hit shape (frame 6 of the pointer strip at the mouse) meets frame
// `frame` of `strip` placed on cell k, both under the editor's display scale.
bool pointer_hits_cell(const Game& g, int k, pl::Image strip, int frame);

// Paints the brushes into the cells the pointer touches (left button plane 1, right plane 2,
// middle plane 3, R held plane 4).
void paint_cells(Game& g);
// Left Shift, Z, E and X step the four cell parameters of the cells at the pointer.
void value_keys(Game& g);

// Reads the room file into the room-file fields of the cells; a missing file leaves them.
void load_room(Game& g);
// Writes the room-file fields of the cells to the room file. A failed write is said on
// standard error and leaves the old file as it was.
void save_room(Game& g);
// W, S, A, D: true when the room changed (the caller then loads it).
bool navigate(Game& g);
// The four tile palettes one after another, each left by Space; the last one ends in the save.
void tile_palettes(Game& g);

} // namespace game
