// The cell record: the integer fields of each of the 104 cells of the room in memory.
// Cell k = (row - 1) * 13 + column, rows 1..8 from the top, columns 1..13 from the left.
// `cells[k]` is used with k from 1 to 104; cells[0] exists only so the numbering stays as the
// game counts, and no rule reads it.
#pragma once

#include <array>
#include <cstdint>

namespace rooms {

constexpr int kColumns = 13;
constexpr int kRows = 8;
constexpr int kCells = 104;
constexpr int kCellSize = 48;

struct Cell {
    // Room-file fields (blocks 1..8 of the room file).
    int32_t f = 0; // plane 1 (PLAN1.png); below 128 solid
    int32_t f3 = 0; // plane 2 (PLAN2.png)
    int32_t f4 = 0; // plane 3 (PLAN3.png): the cell's object, kind and picture at once
    int32_t t_y1 = 0; // cell parameter 1
    int32_t t_y2 = 0; // cell parameter 2
    int32_t f5 = 0; // plane 4 (PLAN4.png): foreground, patrol markers
    int32_t xs = 0; // cell parameter 3, speed
    int32_t f4_time2 = 0; // cell parameter 4, time

    // Room-state fields (the three room-state files, line k).
    int32_t zatichka = 0; // plane-2 item gone / pending hit
    int32_t zatichka2 = 0; // chip taken
    int32_t zatichka3 = 0; // fate of the plane-3 object

    // Run-time fields, never stored.
    int32_t f3_time = 0; // animation timer
    int32_t x = 0; // x offset of the plane-3 object
    int32_t y = 0; // y offset of the plane-3 object
    int32_t px = 0; // enemy projectile x; 1700 parked
    int32_t py = 0; // enemy projectile y
    int32_t px_go = 0; // enemy projectile kind: 0 free, 1..26 flying, -3..-1 impact
    int32_t pf = 0; // enemy projectile picture (nogi_pulya.png frame)
    int32_t f4_fire = 0; // fire counter of the cell's object
    int32_t poison = 0; // draw pass: 0 before the checkpoint marker, -10 after it
    int32_t snow_x = 0; // the cell's snowflake
    int32_t snow_y = 0;
    int32_t ppx = 0; // snowflake drift per frame
};

using CellRecord = std::array<Cell, kCells + 1>;

inline int cellIndex(int row, int column) { return (row - 1) * kColumns + column; }
inline int cellRow(int k) { return (k - 1) / kColumns + 1; }
inline int cellColumn(int k) { return (k - 1) % kColumns + 1; }

} // namespace rooms
