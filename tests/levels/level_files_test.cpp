// The shipped levels: every room file of data/ holds 832 values whose plane values are frames
// of their strips, every room has its text form (and they agree), and every level the game can
// start or reach has a start room that leads on to the next level.
#include "common/room_file.h"
#include "common/value_text.h"
#include "room_text.h"
#include "support/line_split.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RoomFile {
    int level, x, y;
    fs::path path;
};

std::vector<RoomFile> shippedRooms()
{
    std::vector<RoomFile> out;
    static const std::regex level("level([0-9]+)"), room("x(-?[0-9]+)y(-?[0-9]+)\\.txt");
    for (const auto& dir : fs::directory_iterator(testing_support::sourceDir() / "data")) {
        std::smatch m;
        std::string name = dir.path().filename().string();
        if (!dir.is_directory() || !std::regex_match(name, m, level))
            continue;
        int l = std::stoi(m[1]);
        for (const auto& f : fs::directory_iterator(dir.path())) {
            std::smatch r;
            std::string fname = f.path().filename().string();
            if (std::regex_match(fname, r, room))
                out.push_back({ l, std::stoi(r[1]), std::stoi(r[2]), f.path() });
        }
    }
    return out;
}

// The room of a level the hero starts in: built in for levels 0 to 7, the start-point file
// for the others.
struct Start {
    int x, y, oldX, oldY;
};
Start startOf(int l)
{
    static const Start builtIn[8] = { { 0, 1, 336, 156 }, { 1, 1, 336, 204 }, { 1, 1, 192, 60 }, { 1, 1, 432, 204 },
        { 1, 3, 144, 252 }, { 4, 4, 240, 204 }, { 2, 1, 144, 156 }, { 1, 1, 336, 156 } };
    if (l < 8)
        return builtIn[l];
    std::string text = slurp(testing_support::sourceDir() / "data" / ("level" + std::to_string(l)) / "startpoint.txt");
    std::vector<std::string> v = testing_support::split_lines(text);
    auto at = [&](size_t i) { return i < v.size() ? vtext::to_int(v[i]) : 0; };
    return { at(0), at(1), at(2), at(3) };
}

} // namespace

TEST(ShippedRooms, EveryValueIsInItsRange)
{
    auto rooms = shippedRooms();
    ASSERT_FALSE(rooms.empty());
    const int frames[rooms::kBlocks + 1] = { 0, 432, 384, 384, 0, 0, 64, 0, 0 }; // by block; 0: any value
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.path.string());
        std::string bytes = slurp(r.path);
        // Written as the game writes rooms: 832 lines of decimal text, CR LF.
        std::vector<std::string> lines = testing_support::split_lines(bytes);
        ASSERT_EQ(lines.size(), 832u);
        for (const auto& line : lines)
            EXPECT_EQ(vtext::to_text(vtext::to_int(line)), line);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));

        rooms::CellRecord cells {};
        rooms::read_room_text(bytes, cells);
        for (int b = 1; b <= rooms::kBlocks; ++b) {
            if (frames[b] == 0)
                continue;
            for (int k = 1; k <= rooms::kCells; ++k) {
                int32_t v = rooms::block_field(cells[k], b);
                EXPECT_TRUE(v >= 0 && v < frames[b]) << "block " << b << " cell " << k << " holds " << v;
            }
        }
    }
}

TEST(ShippedRooms, TextFormsAgreeWithTheRoomFiles)
{
    // Every room file was made from its text form in levels/, and nothing changed one side only
    // (after an edit in an editor: roomtext pull levels data; after a text edit: push).
    const fs::path texts = testing_support::sourceDir() / "levels";
    for (const auto& r : shippedRooms()) {
        SCOPED_TRACE(r.path.string());
        fs::path text = texts / r.path.parent_path().filename() / (r.path.stem().string() + ".room");
        ASSERT_TRUE(fs::exists(text)) << "no text form";
        rooms::CellRecord cells {};
        std::string error;
        ASSERT_TRUE(roomtext::parseRoomText(slurp(text), cells, error)) << error;
        EXPECT_EQ(rooms::room_text(cells), slurp(r.path));
    }
}

TEST(ShippedRooms, EveryLevelStartsInARoomWithAnExit)
{
    std::map<std::tuple<int, int, int>, fs::path> byRoom;
    for (const auto& r : shippedRooms())
        byRoom[{ r.level, r.x, r.y }] = r.path;
    for (int l = 0; l <= 18; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        if (l >= 8) {
            ASSERT_TRUE(
                fs::exists(testing_support::sourceDir() / "data" / ("level" + std::to_string(l)) / "startpoint.txt"));
        }
        Start s = startOf(l);
        auto it = byRoom.find({ l, s.x, s.y });
        ASSERT_NE(it, byRoom.end()) << "no room file for the start room (" << s.x << ", " << s.y << ")";
        rooms::CellRecord cells {};
        rooms::read_room_text(slurp(it->second), cells);

        // The hero arrives standing: his feet (oldY + 84) on a solid tile under his middle,
        // with the two cells of his body free.
        ASSERT_EQ((s.oldX) % 48, 0);
        ASSERT_EQ((s.oldY + 84) % 48, 0);
        int column = s.oldX / 48 + 1, floorRow = (s.oldY + 84) / 48 + 1;
        ASSERT_TRUE(floorRow >= 3 && floorRow <= 8);
        EXPECT_LT(cells[rooms::cellIndex(floorRow, column)].f, 128);
        EXPECT_GE(cells[rooms::cellIndex(floorRow - 1, column)].f, 128);
        EXPECT_GE(cells[rooms::cellIndex(floorRow - 2, column)].f, 128);

        // The level has an exit somewhere: open (3, 4) or closed (10, 150).
        bool exit = false;
        for (const auto& [key, path] : byRoom) {
            if (std::get<0>(key) != l)
                continue;
            rooms::CellRecord c {};
            rooms::read_room_text(slurp(path), c);
            for (int k = 1; k <= rooms::kCells; ++k)
                exit = exit || c[k].f3 == 3 || c[k].f3 == 4 || c[k].f3 == 10 || c[k].f3 == 150;
        }
        EXPECT_TRUE(exit);
    }
}

TEST(RoomText, RoundTripKeepsEveryValue)
{
    // A room with every kind of value: many different plane values (more than there are
    // characters, so plane 3 is written as numbers), negatives and large parameters.
    rooms::CellRecord room {};
    for (int k = 1; k <= rooms::kCells; ++k) {
        room[k].f = k % 3 == 0 ? 25 : 166 + k % 5;
        room[k].f3 = k % 17 == 0 ? 7 : 0;
        room[k].f4 = k + 200;
        room[k].f5 = k % 64;
    }
    room[5].t_y1 = -1;
    room[5].t_y2 = 240;
    room[104].xs = -2147483647 - 1;
    room[1].f4_time2 = 2147483647;

    std::string text = roomtext::roomToText(room);
    rooms::CellRecord back {};
    std::string error;
    ASSERT_TRUE(roomtext::parseRoomText(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(rooms::room_text(back), rooms::room_text(room));
    EXPECT_NE(text.find("plane 3 numbers"), std::string::npos);
    EXPECT_EQ(roomtext::roomToText(back), text);
}

TEST(RoomText, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* says;
    };
    const std::string rows7 = "|.............|\n|.............|\n|.............|\n|.............|\n"
                              "|.............|\n|.............|\n|.............|\n";
    const Case cases[] = {
        { "plane 1\nkey . 166\n|......x......|\n", "line 3: character 'x' has no key" },
        { "plane 1\nkey . 166\n|.....|\n", "line 3: a row is 13 characters" },
        { "plane 5\n", "line 1: expected \"plane 1\"" },
        { "plane 2\nkey . 0\nkey . 7\n", "line 3: character '.' given twice" },
        { "cell 9 1 t_y1 2\n", "line 1: cell row is 1..8" },
        { "cell 1 1 speed 2\n", "line 1: unknown cell field \"speed\"" },
        { "cell 1 1 t_y1 2 t_y1 3\n", "line 1: t_y1 of this cell given twice" },
        { "hello\n", "line 1: not a plane, key, row or cell line" },
        { "plane 1\nkey . 166\n|.............|\nplane 2\n", "line 4: plane 1 has 1 rows, not 8" },
        { "plane 1\nkey . 166\n|.............|\n", "line 4: plane 1 has 1 rows, not 8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rooms::CellRecord room {};
        std::string error;
        EXPECT_FALSE(roomtext::parseRoomText(c.text, room, error));
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
    rooms::CellRecord room {};
    std::string error;
    EXPECT_TRUE(
        roomtext::parseRoomText("// only plane 2\nplane 2\nkey . 0\nkey C 7\n|.....C.......|\n" + rows7, room, error))
        << error;
    EXPECT_EQ(room[6].f3, 7);
    EXPECT_EQ(room[6].f, 0); // planes left out are all 0
}
