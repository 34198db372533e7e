// Every room of the game has walls of its own: no two rooms of the shipped levels, in one level
// or in two, have the same cells of plane 1 solid, nor cells that differ in only a few places
// (a block moved, a duct added). The replay tool lists the rooms that share
// their walls: `replay walls` in a run folder.
#include "soundness.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// A room of open cells (plane-1 value `open`) but for the cells listed as (row, column), whose
// value is `wall`.
rooms::CellRecord room(int32_t open, int32_t wall, std::initializer_list<std::pair<int, int>> walls)
{
    rooms::CellRecord cells {};
    for (int k = 1; k <= rooms::kCells; ++k)
        cells[static_cast<size_t>(k)].f = open;
    for (auto [row, column] : walls)
        cells[static_cast<size_t>(rooms::cellIndex(row, column))].f = wall;
    return cells;
}

} // namespace

// Walls are the cells that stop the hero, whatever their pictures: rooms drawn with other solid
// and other open tiles over the same cells share a layout, and a room with one cell more of
// wall is a room of its own.
TEST(SharedWalls, SameSolidCellsWhateverTheirPictures)
{
    soundness::Level a, b;
    a.number = 3;
    b.number = 5;
    a.rooms[{ 0, 0 }] = room(200, 0, { { 8, 1 }, { 8, 2 }, { 7, 2 } });
    a.rooms[{ 1, 0 }] = room(200, 0, { { 8, 1 }, { 8, 2 }, { 7, 2 }, { 6, 2 } });
    b.rooms[{ 2, 1 }] = room(150, 17, { { 8, 1 }, { 8, 2 }, { 7, 2 } });
    const auto groups = soundness::shared_walls({ a, b });
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(soundness::group_name(groups[0]), "level 3 (0,0), level 5 (2,1)");

    // One cell more of wall is another layout, but hardly another room.
    const auto close = soundness::close_walls({ a, b }, 2);
    ASSERT_EQ(close.size(), 3u);
    EXPECT_EQ(close[0].cells, 1);
    EXPECT_EQ(soundness::group_name({ close[0].a, close[0].b }), "level 3 (0,0), level 3 (1,0)");
    EXPECT_EQ(close[1].cells, 0);
    EXPECT_EQ(close[2].cells, 1);
    EXPECT_TRUE(soundness::close_walls({ a, b }, 1).size() == 1u);
}

TEST(SharedWalls, EveryShippedRoomHasWallsOfItsOwn)
{
    const auto levels = soundness::read_levels((testing_support::sourceDir() / "data").string());
    ASSERT_GT(levels.size(), 1u) << "no levels in data/";
    for (const auto& group : soundness::shared_walls(levels))
        ADD_FAILURE() << "same walls: " << soundness::group_name(group);
    for (const auto& pair : soundness::close_walls(levels, soundness::kFewestCellsApart))
        if (pair.cells > 0)
            ADD_FAILURE() << "walls only " << pair.cells << " cells apart: " << soundness::group_name({ pair.a, pair.b });
}
