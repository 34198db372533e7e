// Rooms that repeat: two rooms whose solid cells of plane 1 are the same cells have the same
// walls, wherever their pictures, objects and hostiles differ.
#include "soundness.h"

#include "game/rooms/object_kinds.h"

#include <algorithm>
#include <bitset>
#include <filesystem>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace soundness {

// Takes only subfolders named level<N> and reads each by its number, dropping levels with no
// rooms. The map keys on level.number, so the result comes out in numeric order (level2 before
// level10), and a second folder with the same number replaces the first. A folder that cannot be
// listed gives an empty result.
std::vector<Level> read_levels(const std::string& folder)
{
    std::map<int, Level> found;
    static const std::regex name("level([0-9]+)");
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec)) {
        std::smatch m;
        const std::string file = f.path().filename().string();
        if (!f.is_directory(ec) || !std::regex_match(file, m, name))
            continue;
        Level level = read_level(folder, std::stoi(m[1]));
        if (!level.rooms.empty())
            found[level.number] = std::move(level);
    }
    std::vector<Level> out;
    for (auto& [number, level] : found)
        out.push_back(std::move(level));
    return out;
}

namespace {

    using Walls = std::bitset<rooms::kCells>;

    // Cell records count from 1, so cell k lands in bit k - 1; a bit is set when kinds::solid
    // holds for that cell's plane-1 field f.
    Walls walls_of(const rooms::CellRecord& cells)
    {
        Walls walls;
        for (int k = 1; k <= rooms::kCells; ++k)
            walls[static_cast<size_t>(k - 1)] = kinds::solid(cells[static_cast<size_t>(k)].f);
        return walls;
    }

} // namespace

// Rooms are keyed by the text of their wall bits, so only exactly equal walls share a key. A key
// with one room forms no group, and the groups are sorted so the output keeps the same order from
// run to run.
std::vector<std::vector<LevelRoom>> shared_walls(const std::vector<Level>& levels)
{
    std::map<std::string, std::vector<LevelRoom>> byWalls;
    for (const Level& level : levels)
        for (const auto& [room, cells] : level.rooms)
            byWalls[walls_of(cells).to_string()].push_back({ level.number, room });
    std::vector<std::vector<LevelRoom>> groups;
    for (auto& [walls, list] : byWalls)
        if (list.size() > 1)
            groups.push_back(list);
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Compares every pair once, which is quadratic in the room count. apart counts the cells that are
// solid in one room and not the other, and a pair is kept only when apart is strictly below cells.
// For example, with cells 4 a pair 3 cells apart is reported; with cells 1 only equal walls are,
// and with 0 none are.
std::vector<CloseWalls> close_walls(const std::vector<Level>& levels, int cells)
{
    std::vector<std::pair<LevelRoom, Walls>> all;
    for (const Level& level : levels)
        for (const auto& [room, record] : level.rooms)
            all.push_back({ { level.number, room }, walls_of(record) });
    std::vector<CloseWalls> out;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (const int apart = static_cast<int>((all[i].second ^ all[j].second).count()); apart < cells)
                out.push_back({ all[i].first, all[j].first, apart });
    return out;
}

// Gives, for example, "level 3 (0,1), level 8 (2,-1)".
std::string group_name(const std::vector<LevelRoom>& group)
{
    std::string s;
    for (const auto& [level, room] : group)
        s += (s.empty() ? "" : ", ") + std::string("level ") + std::to_string(level) + " ("
            + std::to_string(room.first) + "," + std::to_string(room.second) + ")";
    return s;
}

} // namespace soundness
