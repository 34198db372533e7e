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
// Converting a room to text and back gives the same 832 values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace roomtext {

constexpr int kColumns = 13;
constexpr int kRows = 8;
constexpr int kCells = 104;
constexpr int kBlocks = 8;
constexpr int kLines = kBlocks * kCells;

// The blocks of the room file, in file order.
enum Block { Plane1 = 0, Plane2, Plane3, TY1, TY2, Plane4, XS, Time2 };

// Plane number (1..4) of a block, 0 for the cell parameters.
int planeOfBlock(int block);
// Block of plane 1..4.
int blockOfPlane(int plane);
// Frames in the picture strip of plane 1..4 (a plane value is one of these frames).
int planeFrames(int plane);

struct Room {
    std::array<int32_t, kLines> values {};
    // Value of block b for cell k (1..104).
    int32_t& at(int block, int k) { return values[block * kCells + (k - 1)]; }
    int32_t at(int block, int k) const { return values[block * kCells + (k - 1)]; }
    bool operator==(const Room&) const = default;
};

// Room file text: 832 lines of decimal values, each ended by CR LF.
std::string roomFileText(const Room& room);
// Reads room file text the way the game does: lines end at LF (CR dropped), each line's
// leading number counts ("%" binary, "$" hex, else decimal), a line without digits and a
// missing line read 0, lines after 832 are ignored.
Room parseRoomFile(const std::string& text);
// The leading integer of one line, by the same rule.
int32_t lineValue(const std::string& line);

// Text form -> room. On a mistake returns false and says where in `error` ("line 12: ...").
bool parseRoomText(const std::string& text, Room& room, std::string& error);
// Room -> text form. parseRoomText(roomToText(r)) gives r back.
std::string roomToText(const Room& room);

// Whole-file helpers. writeFile writes to a temporary file beside the target and renames it
// over the target, so a failed write never leaves half a room.
bool readFile(const std::string& path, std::string& contents);
bool writeFile(const std::string& path, const std::string& contents);

} // namespace roomtext
