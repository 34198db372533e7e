// The room file: one room of a level as 832 lines of value-per-line text, eight blocks of 104
// cell values. Both programs read and write rooms only through these functions, so a room
// written by either keeps every value when read by the other.
//
//   block 1  plane 1        f         block 5  cell parameter 2  t_y2
//   block 2  plane 2        f3        block 6  plane 4           f5   (between the parameters)
//   block 3  plane 3        f4        block 7  speed             xs
//   block 4  cell param. 1  t_y1      block 8  time              f4_time2
//
// Line (b - 1) * 104 + k holds block b's value for cell k. Missing lines read as 0, lines after
// the 832nd are ignored, and nothing is range-checked. The clipboard file and the blank-room
// template of the editor program use the same layout.
#pragma once

#include "common/cell_record.h"

#include <string>
#include <string_view>

namespace rooms {

constexpr int kBlocks = 8;
constexpr int kRoomFileLines = kBlocks * kCells; // 832

// Field of block b (1..8) of a cell.
int32_t& block_field(Cell& cell, int block);
int32_t block_field(const Cell& cell, int block);

// "level<l>\x<x>y<y>.txt", the numbers in decimal with a minus sign when negative.
std::string room_file_name(int32_t level, int32_t x, int32_t y);
// The room a file's name names: "x<x>y<y>" and then `ending` (".txt" for rooms and room states,
// ".room" for the level texts), the numbers written as above, the letters in any case. False
// for every other name (leading zeros, a plus sign, another ending).
bool parse_room_name(std::string_view name, std::string_view ending, int32_t& x, int32_t& y);

// Sets the eight room-file fields of cells 1..104 from a room file's text; every other field
// is left alone. `last_line`, when given, receives the text of line 832 as read.
void read_room_text(std::string_view bytes, CellRecord& cells, std::string* last_line = nullptr);
// The 832 lines of the cells' room-file fields, each ending in CR LF (2496 bytes for a room of
// zeros).
std::string room_text(const CellRecord& cells);

// Reads a room file through the platform's file calls. False when it is missing, is a folder or
// cannot be read; the cells are then unchanged.
bool read_room_file(
    const std::string& path, CellRecord& cells, std::string* last_line = nullptr, size_t* lines_read = nullptr);
// Writes the room file: a temporary file in the same folder replaced over the target, so a crash
// or a full disk never leaves a half-written room. The folder must exist. False on failure, and
// the old file (if any) is then untouched.
bool write_room_file(const std::string& path, const CellRecord& cells);

} // namespace rooms
