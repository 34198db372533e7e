// The seams between the rooms of a level: where the hero can leave a room by its left, right or
// bottom edge, the room he goes into must exist (a missing room keeps the old room's cells, so
// he walks on in a copy of the room he left) and the cell he comes in on must not be wall.
#include "soundness.h"

#include "common/room_file.h"
#include "game/rooms/level_rules.h"
#include "game/rooms/object_kinds.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace soundness {

Level read_level(const std::string& folder, int number)
{
    Level level;
    level.number = number;
    const fs::path dir = fs::path(folder) / ("level" + std::to_string(number));
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir, ec)) {
        int32_t x = 0, y = 0;
        if (!rooms::parse_room_name(f.path().filename().string(), ".txt", x, y))
            continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        rooms::CellRecord cells {};
        rooms::read_room_text(text.str(), cells);
        level.rooms[{ x, y }] = cells;
    }
    return level;
}

std::string room_name(const Room& r)
{
    return "room (" + std::to_string(r.first) + "," + std::to_string(r.second) + ")";
}

namespace {

    // A cell the hero cannot stand inside: a solid tile, a full invisible box (where boxes stop
    // him), level 0's thin-wall panel.
    bool wall(int level, const rooms::Cell& c)
    {
        if (kinds::solid(c.f))
            return true;
        if (c.t_y1 == -3 && rooms::boxes_stop_hero(level))
            return true;
        return level == 0 && kinds::thin_wall_tile(c.f3);
    }

    // A cell the hero falling through the bottom row lands on before he reaches the edge.
    bool floor(int level, const rooms::Cell& c)
    {
        if (wall(level, c) || kinds::one_way_platform(c.f3) || kinds::bridge(c.f4) || kinds::half_bridge(c.f4)
            || kinds::step(c.f4))
            return true;
        if (c.t_y1 <= -2 && c.t_y1 >= -5 && rooms::boxes_stop_hero(level))
            return true;
        return kinds::half_block_tile(c.f) && c.t_y1 == -1 && c.f4_time2 == 3;
    }

    std::string span(const char* what, int from, int to)
    {
        return std::string(what)
            + (from == to ? " " + std::to_string(from) : "s " + std::to_string(from) + "-" + std::to_string(to));
    }

    // Runs of equal findings along an edge become one finding ("rows 2-4").
    struct Edge {
        const Level& level;
        Room room;
        const char* side;
        std::vector<Finding>& out;
        int from = 0, to = 0;
        std::string why;
        const char* along; // "row" or "column"

        void add(int at, const std::string& reason)
        {
            if (!why.empty() && reason == why && at == to + 1) {
                to = at;
                return;
            }
            flush();
            from = to = at;
            why = reason;
        }
        void flush()
        {
            if (!why.empty())
                out.push_back({ room,
                    "level " + std::to_string(level.number) + " " + room_name(room) + " " + side + " edge, "
                        + span(along, from, to) + ": " + why });
            why.clear();
        }
    };

    // The room the hero enters through a side edge (level 1 is a ring).
    Room beside(int level, const Room& r, int dx) { return { rooms::column_beside(level, r.first, dx), r.second }; }

} // namespace

std::vector<Finding> seams(const Level& level)
{
    std::vector<Finding> out;
    const int l = level.number;
    for (const auto& entry : level.rooms) {
        const Room& room = entry.first;
        const rooms::CellRecord& cells = entry.second; // named apart: the lambdas below read it
        // Side edges: the hero keeps his height and comes in at the other room's far column.
        for (const int dx : { -1, 1 }) {
            const int column = dx < 0 ? 1 : rooms::kColumns;
            const int enter = dx < 0 ? rooms::kColumns : 1;
            const Room next = beside(l, room, dx);
            const auto there = level.rooms.find(next);
            Edge edge { level, room, dx < 0 ? "left" : "right", out, 0, 0, "", "row" };
            // The hero is 84 pixels tall: an opening of one cell between walls lets nobody through.
            auto open = [&](int row) {
                return row >= 1 && row <= rooms::kRows && !wall(l, cells[rooms::cellIndex(row, column)]);
            };
            for (int row = 1; row <= rooms::kRows; ++row) {
                if (!open(row) || (!open(row - 1) && !open(row + 1)))
                    continue;
                if (there == level.rooms.end())
                    edge.add(row, "open, but " + room_name(next) + " does not exist");
                else if (wall(l, there->second[rooms::cellIndex(row, enter)]))
                    edge.add(row,
                        "open, but " + room_name(next) + " is wall at column " + std::to_string(enter)
                            + " where the hero comes in");
            }
            edge.flush();
        }
        // Bottom edge: the hero falls into the top row of the room below.
        const rooms::BottomEdge rule = rooms::bottom_edge(l, room.first, room.second);
        if (rule == rooms::BottomEdge::Kills)
            continue;
        const Room below { room.first, room.second + 1 };
        const auto there = level.rooms.find(below);
        Edge edge { level, room, "bottom", out, 0, 0, "", "column" };
        for (int column = 1; column <= rooms::kColumns; ++column) {
            // He falls out of the room through a column that has no floor in its last two rows.
            if (floor(l, cells[rooms::cellIndex(rooms::kRows, column)])
                || floor(l, cells[rooms::cellIndex(rooms::kRows - 1, column)]))
                continue;
            if (rule == rooms::BottomEdge::Nothing)
                edge.add(column, "open, and the bottom edge of this row leads nowhere (the hero falls for ever)");
            else if (there == level.rooms.end())
                edge.add(column, "open, but " + room_name(below) + " does not exist");
            else if (wall(l, there->second[rooms::cellIndex(1, column)]))
                edge.add(column, "open, but " + room_name(below) + " is wall at row 1 where the hero comes in");
        }
        edge.flush();
    }
    return out;
}

} // namespace soundness
