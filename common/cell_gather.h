// The working copy of one cell and the two copies between it and the cell record: the gather at
// the start of a cell's turn and the write-back at its end. Both programs walk the room's 104
// cells this way; the game's rules and the editor's painting work on the copy, never on the
// record itself, so a write made straight into the current cell during its turn is lost.
#pragma once

#include "common/cell_record.h"

#include <cstdint>

namespace rooms {

// One cell's record during its turn. Plane 3 is held twice: `i7` is the copy the rules change
// and the write-back stores, `i4b` keeps the value the cell had when its turn began.
struct WorkingCopy {
    int32_t i3 = 0; // plane 1 (f); never stored by the game
    int32_t i4 = 0; // plane 2 (f3)
    int32_t i4a = 0; // animation timer (f3_time)
    int32_t i4b = 0; // plane 3 at the start of the turn (f4); never stored
    int32_t i4c = 0; // cell parameter 1 (t_y1); never stored by the game
    int32_t i4d = 0; // cell parameter 2 (t_y2); never stored by the game
    int32_t i5 = 0; // first room state (zatichka)
    int32_t i5a = 0; // second room state, chip taken (zatichka2)
    int32_t i5b = 0; // plane 4 (f5)
    int32_t i6 = 0; // object x offset (x)
    int32_t i6a = 0; // object y offset (y)
    int32_t i6b = 0; // cell parameter 3, speed (xs)
    int32_t i7 = 0; // plane 3 as the rules change it (f4)
    int32_t i7b = 0; // cell parameter 4, time (f4_time2)
    int32_t i8 = 0; // enemy projectile x (px)
    int32_t i8b = 0; // enemy projectile y (py)
    int32_t i8c = 0; // fire counter (f4_fire)
    int32_t i8f = 0; // enemy projectile kind (px_go)
    int32_t i8g = 0; // enemy projectile picture (pf)
    int32_t i9 = 0; // draw pass (poison)
    int32_t i13 = 0; // snowflake drift (ppx)
    int32_t i14 = 0; // snowflake x (snow_x)
    int32_t i15 = 0; // snowflake y (snow_y)
    int32_t i20 = 0; // third room state, the object's fate (zatichka3)
};

// Copies every field of cell k (1..104) into the working copy, plane 3 into both i4b and i7.
void gatherCell(const CellRecord& cells, int k, WorkingCopy& w);

// The game's write-back: stores the copy into cell k, all but plane 1, t_y1 and t_y2 (which no
// rule of the game changes) and i4b.
void writeBackCell(CellRecord& cells, int k, const WorkingCopy& w);

// The editor program's write-back: the game's, plus plane 1, t_y1 and t_y2, which the editor
// paints and steps.
void writeBackEditedCell(CellRecord& cells, int k, const WorkingCopy& w);

} // namespace rooms
