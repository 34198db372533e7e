// Whether a level can always be finished: its seams (every open edge of a room leads into a
// room that exists, entering on an open cell) and its soft locks (from every place the hero
// can get to, the chips he still needs and then the open exit can still be reached, or the
// place kills him and the respawn can). Both read a level as the game reads it, from the level
// folder "level<N>" of a folder, and judge it by the game's level rules (game/rooms). The
// soft-lock search plays the game's own frame step, its drawing steps doing nothing, on the
// rooms it read and room states it keeps in memory (soft_lock_search.h).
#pragma once

#include "common/cell_record.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace soundness {

using Room = std::pair<int, int>; // level_x, level_y

// The rooms of one level, read from "<folder>/level<N>/x<X>y<Y>.txt".
struct Level {
    int number = 0;
    std::map<Room, rooms::CellRecord> rooms;
};
Level read_level(const std::string& folder, int number);

// "room (x,y)", "row r column c" and the like, as the findings name them.
std::string room_name(const Room& r);

// One fault of a level; `text` names the level, the room and the cells.
struct Finding {
    Room room;
    std::string text;
};

// Open edges of every room: each open edge cell must lead into a room that exists and enter
// it on an open cell. Level 1's columns 0 and 20 are joined; the bottom edges of levels 7 and 16
// follow their own rules (deadly where they kill).
std::vector<Finding> seams(const Level& level);

// The soft-lock search, run in a run folder (pictures, sounds, level folders) as the current
// folder, on the platform already initialised headless. It writes no file.
struct SearchOptions {
    int maxPlaces = 20000; // standing places explored at most
    bool verbose = false; // print each place explored
};
struct SearchResult {
    std::vector<Finding> findings;
    int places = 0; // standing places explored
    int finishing = 0; // of those, places from which the level is finished
    bool started = false; // the hero stood in the level under control
    bool complete = true; // false when maxPlaces cut the search short
    long frames = 0; // game frames played
};
SearchResult soft_locks(int level, const SearchOptions& options = {});

// The levels of a folder: every "level<N>" folder in it that holds rooms, by number.
std::vector<Level> read_levels(const std::string& folder);

// Rooms of any levels that have the same walls: the same cells of plane 1 solid. One group a
// layout shared, each room as (level, room), in level and room order.
using LevelRoom = std::pair<int, Room>;
std::vector<std::vector<LevelRoom>> shared_walls(const std::vector<Level>& levels);
// "level 7 (2,1), level 7 (12,1)"
std::string group_name(const std::vector<LevelRoom>& group);

// Two rooms of the game differ in this many cells of wall at least.
constexpr int kFewestCellsApart = 8;
// Rooms whose walls differ in fewer than `cells` cells (a block moved, a duct added): a player
// sees the same room again. Each pair once, with the number of cells between them.
struct CloseWalls {
    LevelRoom a, b;
    int cells = 0;
};
std::vector<CloseWalls> close_walls(const std::vector<Level>& levels, int cells);

} // namespace soundness
