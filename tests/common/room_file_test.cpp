// The 832-line room file: layout, byte-exact round trips, short, long and LF-only files.
#include "common/room_file.h"

#include "common/value_text.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using rooms::CellRecord;

// A room whose every field of every cell is distinct, so a swapped block or cell shows.
CellRecord distinct_room()
{
    // Each field gets ±(b × 1000 + k), positive for odd blocks and negative for even ones. For
    // example, block 2 of cell 7 holds −2007, and no two fields match.
    CellRecord c {};
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int b = 1; b <= rooms::kBlocks; ++b)
            rooms::block_field(c[k], b) = (b % 2 ? 1 : -1) * (b * 1000 + k);
    return c;
}

// Builds count lines of "0", puts each pair's text on its 1-based line number n, and ends every
// line with end. n must lie between 1 and count.
std::string lines_of(std::initializer_list<std::pair<int, std::string>> set, int count, const char* end = "\r\n")
{
    std::vector<std::string> lines(count, "0");
    for (auto& [n, text] : set)
        lines[n - 1] = text;
    std::string out;
    for (auto& l : lines)
        out += l + end;
    return out;
}

class RoomFile : public ::testing::Test {
protected:
    void SetUp() override { pl::Init(pl::Backend::Headless); }
    testing_support::TempDir dir;
};

TEST(RoomFileName, SignedDecimalNumbers)
{
    // The name is "level", the level number, a backslash, then x and y as signed decimals, then
    // ".txt".
    EXPECT_EQ(rooms::room_file_name(5, -1, 2), "level5\\x-1y2.txt");
    EXPECT_EQ(rooms::room_file_name(0, 0, 0), "level0\\x0y0.txt");
    EXPECT_EQ(rooms::room_file_name(16, 35, -25), "level16\\x35y-25.txt");
}

// The names of room files read back as their rooms, whatever the letter case; anything else
// (another ending, leading zeros, a plus sign, missing numbers) names no room.
TEST(RoomFileName, NamesReadBackAsTheirRooms)
{
    struct Case {
        const char* name;
        const char* ending;
        bool room;
        int32_t x, y;
    };
    const Case cases[] = {
        { "x0y0.txt", ".txt", true, 0, 0 },
        { "x35y25.txt", ".txt", true, 35, 25 },
        { "x-1y2.txt", ".txt", true, -1, 2 },
        { "X3Y-12.TXT", ".txt", true, 3, -12 },
        { "x4y5.room", ".room", true, 4, 5 },
        { "x4y5.txt", ".room", false, 0, 0 },
        { "x4y5.txt.bak", ".txt", false, 0, 0 },
        { "x04y5.txt", ".txt", false, 0, 0 },
        { "x+4y5.txt", ".txt", false, 0, 0 },
        { "x-0y5.txt", ".txt", false, 0, 0 },
        { "xy5.txt", ".txt", false, 0, 0 },
        { "x4.txt", ".txt", false, 0, 0 },
        { "x4y.txt", ".txt", false, 0, 0 },
        { "startpoint.txt", ".txt", false, 0, 0 },
        { "", ".txt", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at 99, so a parse that reports a room without writing x and y would show.
        // They are compared only when a room is expected.
        int32_t x = 99, y = 99;
        EXPECT_EQ(rooms::parse_room_name(c.name, c.ending, x, y), c.room);
        if (c.room) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    for (int32_t x : { -7, 0, 12 }) {
        int32_t rx = 0, ry = 0;
        // Strips the "level3\" folder part so that only the file name goes to the parser. The
        // parser must read back every x written, negative or zero.
        const std::string name = rooms::room_file_name(3, x, 5).substr(std::string("level3\\").size());
        EXPECT_TRUE(rooms::parse_room_name(name, ".txt", rx, ry)) << name;
        EXPECT_EQ(rx, x);
        EXPECT_EQ(ry, 5);
    }
}

TEST(RoomFileText, AllZerosIs2496Bytes)
{
    CellRecord c {};
    std::string text = rooms::room_text(c);
    // 832 lines of "0\r\n" at 3 bytes each: 832 × 3 = 2496.
    EXPECT_EQ(text.size(), 2496u);
    EXPECT_EQ(text, lines_of({}, 832));
}

TEST(RoomFileText, BlocksInFileOrderWithPlane4SixthAndNoRuntimeFields)
{
    CellRecord c {};
    c[1].f = 1;
    c[104].f3 = 2;
    c[2].f4 = 3;
    c[3].t_y1 = -4;
    c[4].t_y2 = -48;
    c[5].f5 = 6;
    c[6].xs = 7;
    c[7].f4_time2 = 8;
    // Fields that no room file holds.
    c[8].zatichka = c[8].zatichka2 = c[8].zatichka3 = 9;
    c[8].x = c[8].px = c[8].f3_time = 9;
    // Each block holds 104 cells, so line = (block − 1) × 104 + cell. f4 of cell 2 lands on 2 ×
    // 104 + 2 = 210 in the third block, and f5 of cell 5 on 5 × 104 + 5 = 525 in the sixth. Eight
    // blocks give 832 lines.
    std::string expected = lines_of({ { 1, "1" }, { 208, "2" }, { 210, "3" }, { 315, "-4" }, { 420, "-48" },
                                        { 525, "6" }, { 630, "7" }, { 735, "8" } },
        832);
    EXPECT_EQ(rooms::room_text(c), expected);
}

TEST_F(RoomFile, ByteExactRoundTrip)
{
    CellRecord room = distinct_room();
    EXPECT_FALSE(rooms::write_room_file("level2\\x3y4.txt", room)); // no level folder yet
    std::filesystem::create_directory(dir.path() / "level2");
    ASSERT_TRUE(rooms::write_room_file("level2\\x3y4.txt", room));
    // Written with a backslash, the file is found under the level2 folder of the temporary
    // directory.
    std::string bytes = dir.read("level2/x3y4.txt");
    EXPECT_EQ(bytes, rooms::room_text(room));

    CellRecord back {};
    back[9].zatichka3 = 77; // not a room-file field: left alone
    ASSERT_TRUE(rooms::read_room_file("level2\\x3y4.txt", back));
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int b = 1; b <= rooms::kBlocks; ++b)
            ASSERT_EQ(rooms::block_field(back[k], b), rooms::block_field(room[k], b)) << "cell " << k << " block " << b;
    EXPECT_EQ(back[9].zatichka3, 77);

    // Writing what was read gives the same bytes again.
    ASSERT_TRUE(rooms::write_room_file("level2\\x3y4.txt", back));
    EXPECT_EQ(dir.read("level2/x3y4.txt"), bytes);
    // No temporary file is left beside the room.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "level2")) {
        (void)e;
        ++files;
    }
    // Counts the entries in the level folder; only the room file may be there.
    EXPECT_EQ(files, 1);
}

TEST_F(RoomFile, LfOnlyReadsLikeCrLf)
{
    CellRecord room = distinct_room();
    // Dropping every carriage return gives the LF-only form. Reading it and rendering the cells
    // again must give back the CRLF text.
    std::string crlf = rooms::room_text(room);
    std::string lf;
    for (char ch : crlf)
        if (ch != '\r')
            lf.push_back(ch);
    dir.write("lf.txt", lf);
    CellRecord back {};
    ASSERT_TRUE(rooms::read_room_file("lf.txt", back));
    EXPECT_EQ(rooms::room_text(back), crlf);
}

TEST_F(RoomFile, ShortLongAndOddFiles)
{
    struct Case {
        const char* what;
        std::string text;
        int32_t plane1_cell1, plane2_cell1, plane4_cell104, time_cell104;
        std::string last_line;
    };
    std::string long_text = lines_of({ { 1, "5" }, { 624, "63" }, { 832, "9" }, { 833, "1" }, { 900, "1" } }, 900);
    const Case cases[] = {
        { "empty file", "", 0, 0, 0, 0, "" },
        { "104 lines: plane 1 only", lines_of({ { 1, "12" }, { 104, "3" } }, 104), 12, 0, 0, 0, "" },
        { "longer than 832 lines", long_text, 5, 0, 63, 9, "9" },
        { "text and trailing letters", lines_of({ { 1, "abc" }, { 105, "17xyz" } }, 832), 0, 17, 0, 0, "0" },
        { "no final line end", lines_of({}, 831) + "-5", 0, 0, 0, -5, "-5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("r.txt", c.text);
        CellRecord cells = distinct_room(); // every room-file field is overwritten
        std::string last = "unset";
        ASSERT_TRUE(rooms::read_room_file("r.txt", cells, &last));
        EXPECT_EQ(cells[1].f, c.plane1_cell1);
        EXPECT_EQ(cells[1].f3, c.plane2_cell1);
        EXPECT_EQ(cells[104].f5, c.plane4_cell104);
        EXPECT_EQ(cells[104].f4_time2, c.time_cell104);
        // Cell 50 of block 4 starts at −4050, and every case's file has 0 or nothing there. A 0
        // therefore shows the field was overwritten.
        EXPECT_EQ(cells[50].t_y1, 0);
        EXPECT_EQ(last, c.last_line);
    }
}

TEST_F(RoomFile, MissingOrFolderLeavesCellsUnchanged)
{
    CellRecord cells = distinct_room();
    EXPECT_FALSE(rooms::read_room_file("level1\\x0y0.txt", cells));
    // A folder bearing the room file's name fails to read as well, and neither failure changes a
    // field.
    std::filesystem::create_directories(dir.path() / "level1" / "x0y0.txt");
    EXPECT_FALSE(rooms::read_room_file("level1\\x0y0.txt", cells));
    EXPECT_EQ(rooms::room_text(cells), rooms::room_text(distinct_room()));
    // And writing over a folder fails without touching it.
    EXPECT_FALSE(rooms::write_room_file("level1\\x0y0.txt", cells));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "level1" / "x0y0.txt"));
}

} // namespace
