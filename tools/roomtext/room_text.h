// The readable text form of a room, and the room file it stands for.
//
// A room file is 832 decimal lines: eight blocks of 104 cell values (plane 1, plane 2, plane 3,
// t_y1, t_y2, plane 4, xs, f4_time2), cells in reading order. The text form draws each plane as
// 8 rows of 13 characters with a legend that says which value each character stands for, and
// lists the four cell parameters only for the cells where they are not 0:
//
//     // a comment line
//     plane 1
//     key # 3
//     key . 140
//     |#############|      (8 rows, one character per cell, between bars)
//     ...
//     plane 2
//     key . 0
//     key C 7
//     |.....C.......|
//     ...
//     cell 6 13 t_y1 2 t_y2 240     (row 1..8, column 1..13, then field and value pairs)
//
// A plane left out is all 0. A plane with more different values than there are characters is
// written as numbers instead: "plane 3 numbers" followed by 8 lines of 13 integers.
// Converting a room to text and back gives the same 832 values. The room file itself is read
// and written by common/room_file.h; this is only the text form of its eight blocks.
#pragma once

#include "common/cell_record.h"

#include <string>

namespace roomtext {

// Text form -> the room-file fields of the cells (every other field is left 0). On a mistake
// returns false and says where in `error` ("line 12: ...").
bool parseRoomText(const std::string& text, rooms::CellRecord& cells, std::string& error);
// Room-file fields of the cells -> text form. parseRoomText(roomToText(c)) gives them back.
std::string roomToText(const rooms::CellRecord& cells);

} // namespace roomtext
