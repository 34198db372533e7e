// The rules of the rooms that single levels keep apart from the rest: when the exit opens, the
// ring of level 1, the bottom edges of levels 7 and 16, the levels where invisible boxes do not
// stop the hero. The game plays by them, and the checks of the levels read a level by them.
#pragma once

#include <cstdint>

namespace rooms {

// The exit of a level opens once this many chips are held.
inline constexpr int32_t kChipsNeeded = 3;
constexpr bool exit_opens(int32_t chips) { return chips >= kChipsNeeded; }

// The room column beside column x, one step to the left (dx = -1) or the right (dx = 1): level 1
// is a ring of 21 columns, so that walking on out of its last column leads into its first.
inline constexpr int32_t kRingLevel = 1, kRingColumns = 21;
constexpr int32_t column_beside(int32_t level, int32_t x, int dx)
{
    x += dx;
    if (level == kRingLevel && x < 0)
        x = kRingColumns - 1;
    if (level == kRingLevel && x >= kRingColumns)
        x = 0;
    return x;
}

// What the bottom edge of a room does to the hero falling through it: he goes down into the
// room below, dies, or falls on for ever with nothing below.
enum class BottomEdge { Down, Kills, Nothing };
// Levels 7 and 16 rule their bottom edges room by room; every other level leads down everywhere.
constexpr bool bottom_edge_by_room(int32_t level) { return level == 7 || level == 16; }
constexpr BottomEdge bottom_edge(int32_t level, int32_t x, int32_t y)
{
    if (level == 7) // a shaft down column 17, closed in row 1
        return x == 17 && y != 1 ? BottomEdge::Down : BottomEdge::Kills;
    if (level == 16) // down from rows 0 and 1, death in row 2, nothing below it
        return y < 2 ? BottomEdge::Down : y == 2 ? BottomEdge::Kills : BottomEdge::Nothing;
    return BottomEdge::Down;
}

// Invisible boxes stop the hero on every level but 8 to 12.
constexpr bool boxes_stop_hero(int32_t level) { return level < 8 || level > 12; }

} // namespace rooms
