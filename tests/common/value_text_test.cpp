// The value-per-line text: the integer rule, the line splitting, and reading through the
// platform's file lookup.
#include "common/value_text.h"

#include "platform/platform.h"
#include "support/memory_growth.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct IntCase {
    const char* text;
    int32_t value;
};

TEST(ValueText, TextToIntegerTable)
{
    // The table shows the rules. Leading blanks come first, then at most one sign touching the
    // digits, then decimal, $ hex or % binary digits up to the first other character, so "%1012"
    // gives 101 = 5. Text with no digits gives 0. The result wraps modulo 2^32: 2147483648 = 2^31
    // becomes INT32_MIN, and 4294967297 = 2^32 + 1 becomes 1.
    const IntCase cases[] = {
        { "", 0 }, { "   ", 0 }, { "abc", 0 }, { "0", 0 }, { "7", 7 }, { "+7", 7 }, { "-48", -48 }, { "   -48", -48 },
        { "\t 12", 12 }, { "--5", 0 }, { "+-5", 0 }, { "- 5", 0 }, { "-", 0 }, { "+", 0 }, { "12abc", 12 },
        { "12 34", 12 }, { "3.9", 3 }, { "007", 7 }, { "$1F", 31 }, { "$1f", 31 }, { "-$10", -16 }, { "$", 0 },
        { "$G", 0 }, { "$ff", 255 }, { "%101", 5 }, { "-%11", -3 }, { "%2", 0 }, { "%1012", 5 },
        { "2147483647", 2147483647 }, { "2147483648", INT32_MIN }, { "-2147483648", INT32_MIN }, { "4294967296", 0 },
        { "4294967297", 1 }, { "$FFFFFFFF", -1 }, { "$100000001", 1 },
        { "99999999999", 1215752191 }, // 99999999999 mod 2^32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(vtext::to_int(c.text), c.value);
    }
}

TEST(ValueText, WritesDecimalWithCrLf)
{
    const int32_t values[] = { 0, 7, -48, INT32_MIN, INT32_MAX };
    // Each value is written in decimal and ended by CR LF. Passing a value through to_text and
    // then to_int must give it back, the extremes included.
    EXPECT_EQ(vtext::lines_text(values), "0\r\n7\r\n-48\r\n-2147483648\r\n2147483647\r\n");
    for (int32_t v : values)
        EXPECT_EQ(vtext::to_int(vtext::to_text(v)), v);
}

class ValueFiles : public ::testing::Test {
protected:
    void SetUp() override { pl::Init(pl::Backend::Headless); }
    testing_support::TempDir dir;
};

TEST_F(ValueFiles, LinesEndAtLineFeedsAndZeroBytesAndLoseTheirCarriageReturns)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line ends at LF or at a zero byte, and every CR is dropped. A final terminator starts no
    // extra line, so "1\n2\n" is two lines, while "\r" alone is one empty line.
    const Case cases[] = {
        { "", {} },
        { "1\r\n2\r\n", { "1", "2" } },
        { "1\n2\n", { "1", "2" } },
        { "1\n2", { "1", "2" } },
        { "1\r\n\r\n3", { "1", "", "3" } },
        { "1\r2\r\n", { "12" } }, // CR dropped wherever it stands
        { std::string("12\0"
                      "34\n",
              6),
            { "12", "34" } }, // a zero byte ends a line
        { std::string("\0\0", 2), { "", "" } },
        { "\r", { "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bytes of length " + std::to_string(c.bytes.size()));
        dir.write("a.txt", c.bytes);
        vtext::Lines lines;
        ASSERT_TRUE(vtext::read_lines("a.txt", lines));
        std::vector<std::string> read;
        // Lines are numbered from 1 to count().
        for (size_t i = 1; i <= lines.count(); ++i)
            read.push_back(lines.line(i));
        EXPECT_EQ(read, c.lines);
    }
}

TEST_F(ValueFiles, MissingLinesAndFilesReadAsZero)
{
    dir.write("a.txt",
        std::string("5\r\n$A\n\0"
                    "9",
            8));
    vtext::Lines lines;
    ASSERT_TRUE(vtext::read_lines("a.txt", lines));
    EXPECT_EQ(lines.value(1), 5);
    EXPECT_EQ(lines.value(2), 10);
    EXPECT_EQ(lines.line(3), "");
    EXPECT_EQ(lines.value(4), 9);
    // Any line past the end reads as 0.
    EXPECT_EQ(lines.value(5), 0);
    EXPECT_EQ(lines.value(1000), 0);

    EXPECT_FALSE(vtext::read_lines("missing.txt", lines));
    // A failed read leaves no lines behind, so the earlier values now read as 0.
    EXPECT_EQ(lines.value(1), 0);
    std::filesystem::create_directory(dir.path() / "folder.txt");
    EXPECT_FALSE(vtext::read_lines("folder.txt", lines));
    // readable is false for a folder even though something exists under that name.
    EXPECT_FALSE(vtext::readable("folder.txt"));
    EXPECT_TRUE(vtext::readable("a.txt"));
}

// A reader takes the lines it asks for and stops: a file of any length, or with any line
// length, costs the same memory. A line's value still comes from the whole line.
TEST_F(ValueFiles, ReadsOnlyTheLinesAskedForWhateverTheFileHolds)
{
    // 16 << 20 = 16 777 216 bytes. truncate pads the small file with zero bytes, and each one ends
    // another empty line.
    constexpr long long kBig = 16ll << 20;
    // 16 MB of zero bytes after two lines: sixteen million more empty lines.
    dir.write("zeros.txt", "7\r\n-3\r\n");
    ASSERT_EQ(::truncate((dir.path() / "zeros.txt").c_str(), kBig), 0);
    // One line of 16 MB of spaces before its digits.
    dir.write("wide.txt", std::string(kBig, ' ') + "42\r\n5\r\n");
    struct Case {
        const char* file;
        size_t wanted;
        int32_t first, second;
    };
    // wanted caps the lines kept: 832 and then 104 on the zero-padded file, and 832 on the file
    // whose first line is 16 MiB wide.
    const Case cases[] = { { "zeros.txt", 832, 7, -3 }, { "zeros.txt", 104, 7, -3 }, { "wide.txt", 832, 42, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const long long grown = testing_support::peakMemoryGrowth([&] {
            vtext::Lines lines;
            const bool ok = vtext::read_lines(c.file, lines, c.wanted) && lines.value(1) == c.first
                && lines.value(2) == c.second && lines.value(3) == 0 && lines.count() <= c.wanted
                && lines.line(1).size() <= vtext::kKeptLineText;
            // Any wrong result ends the measured run at once with status 2, which the ASSERT_GE
            // below reports.
            if (!ok)
                ::_exit(2);
        });
        ASSERT_GE(grown, 0) << "the lines read were wrong, or the reader died";
        // Growth must stay under 4 MiB, a quarter of either big file.
        EXPECT_LT(grown, 4ll << 20);
    }
    vtext::Lines lines;
    // Outside the measurement, asking for 104 lines of the 16-million-line file keeps exactly 104.
    ASSERT_TRUE(vtext::read_lines("zeros.txt", lines, 104));
    EXPECT_EQ(lines.count(), 104u);
}

TEST_F(ValueFiles, ReadsThroughBackslashesAndLetterCase)
{
    // Written with capitals and a forward slash, then read with lower case and a backslash.
    dir.write("Level3/X1Y2.TXT", "42\r\n");
    vtext::Lines lines;
    ASSERT_TRUE(vtext::read_lines("level3\\x1y2.txt", lines));
    EXPECT_EQ(lines.value(1), 42);
}

TEST_F(ValueFiles, WriteReplacesTheFileWhole)
{
    // The old content is longer, so any tail left over would show.
    dir.write("s.txt", "old content that is longer\r\n");
    const int32_t values[] = { 1, -2 };
    ASSERT_TRUE(vtext::write_values("s.txt", values));
    EXPECT_EQ(dir.read("s.txt"), "1\r\n-2\r\n");
    // A missing folder fails without creating anything.
    EXPECT_FALSE(vtext::write_values("nofolder\\s.txt", values));
    // Failing on a missing folder must not create that folder.
    EXPECT_FALSE(dir.exists("nofolder"));
}

} // namespace
