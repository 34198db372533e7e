// Which kinds of cell the shipped levels use: every kind of the object-kind table, and the
// cell parameters that make half blocks, invisible boxes and two-way patrol cells, must be met
// somewhere in the game. The test prints, for each kind, the levels that use it.
#include "common/room_file.h"
#include "game/rooms/object_kinds.h"
#include "soundness.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Use {
    std::string name;
    std::function<bool(const rooms::Cell&, int k)> in;
};

std::vector<Use> uses()
{
    std::vector<Use> out;
    for (int i = 0; i < kinds::kKinds; ++i) {
        const auto kind = static_cast<kinds::Kind>(i);
        // A kind belongs to one plane: asked of the others, it is never there.
        out.push_back({ kinds::name(kind), [kind](const rooms::Cell& c, int) {
                           using kinds::Plane;
                           return kinds::is(Plane::P1, kind, c.f) || kinds::is(Plane::P2, kind, c.f3)
                               || kinds::is(Plane::P3, kind, c.f4) || kinds::is(Plane::P4, kind, c.f5);
                       } });
    }
    out.push_back({ "half block (tile with t_y1 -1)",
        [](const rooms::Cell& c, int) { return kinds::half_block_tile(c.f) && c.t_y1 == -1; } });
    out.push_back(
        { "invisible box (t_y1 -2 to -5)", [](const rooms::Cell& c, int) { return c.t_y1 <= -2 && c.t_y1 >= -5; } });
    // The two-way marker acts only in these eight cells.
    out.push_back({ "two-way patrol marker in a cell where it acts", [](const rooms::Cell& c, int k) {
                       static const std::set<int> cells { 23, 32, 48, 49, 58, 61, 72, 83 };
                       return kinds::patrol_marker_turn(c.f5) && cells.count(k) != 0;
                   } });
    return out;
}

} // namespace

TEST(ShippedLevels, EveryKindOfCellIsUsedSomewhere)
{
    const std::vector<Use> all = uses();
    std::vector<std::set<int>> levels(all.size());
    static const std::regex level("level([0-9]+)");
    const fs::path data = testing_support::sourceDir() / "data";
    for (const auto& dir : fs::directory_iterator(data)) {
        std::smatch m;
        const std::string name = dir.path().filename().string();
        if (!dir.is_directory() || !std::regex_match(name, m, level))
            continue;
        const int number = std::stoi(m[1]);
        for (const auto& [room, cells] : soundness::read_level(data.string(), number).rooms)
            for (int k = 1; k <= rooms::kCells; ++k)
                for (size_t u = 0; u < all.size(); ++u)
                    if (all[u].in(cells[k], k))
                        levels[u].insert(number);
    }
    for (size_t u = 0; u < all.size(); ++u) {
        std::string list;
        for (int l : levels[u])
            list += " " + std::to_string(l);
        std::printf("%-48s%s\n", all[u].name.c_str(), list.empty() ? " (none)" : list.c_str());
        EXPECT_FALSE(levels[u].empty()) << all[u].name << " is used in no level";
    }
}
