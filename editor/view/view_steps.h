// The steps of the editor's event pass that belong to its room view: the cell pass that paints
// and steps cells, the drawing step (room view or tile palette, then the overlays) and the scroll
// step of the tile palettes.
#pragma once

#include "editor/shell/editor_state.h"

namespace editor {

// Gather, editing step and write-back for the 104 cells in cell order.
void cell_pass(Editor& e);
// Painting, stepping and recording the pointed cell, for the cell at (i2, i).
void editing_step(Editor& e);

// Clears the canvas, draws the room view or the open tile palette, then the overlays.
void drawing_step(Editor& e);
void room_view(Editor& e);
void tile_palette(Editor& e);
void overlays(Editor& e);

// Arrow keys and edge scroll of palettes 1 to 3; true when an edge scroll ends the pass early.
bool scroll_step(Editor& e);

// One step of a cell parameter by the edited parameter's rule (t_y2 wraps on -48..240).
int32_t step_down(int tx_mode, int32_t value);
int32_t step_up(int tx_mode, int32_t value);

} // namespace editor
