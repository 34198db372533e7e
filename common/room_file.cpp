// Reading and writing the 832-line room file.
#include "common/room_file.h"

#include "common/value_text.h"
#include "platform/platform.h"

namespace rooms {

// Any block outside 1..7, 0 and 9 included, falls to the default and yields f4_time2, so an
// out-of-range block uses block 8's field.
int32_t& block_field(Cell& c, int block)
{
    switch (block) {
    case 1:
        return c.f;
    case 2:
        return c.f3;
    case 3:
        return c.f4;
    case 4:
        return c.t_y1;
    case 5:
        return c.t_y2;
    case 6:
        return c.f5;
    case 7:
        return c.xs;
    default:
        return c.f4_time2;
    }
}

// Reuses the mutable overload through const_cast and only reads the returned reference, so the
// cell is not written.
int32_t block_field(const Cell& c, int block) { return block_field(const_cast<Cell&>(c), block); }

std::string room_file_name(int32_t level, int32_t x, int32_t y)
{
    // The backslash is a literal character of the name. For example, level 2, x -1, y 3 gives
    // "level2\x-1y3.txt".
    return "level" + vtext::to_text(level) + "\\x" + vtext::to_text(x) + "y" + vtext::to_text(y) + ".txt";
}

bool parse_room_name(std::string_view name, std::string_view ending, int32_t& x, int32_t& y)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    size_t pos = 0;
    // A number as the programs write one: an optional minus sign, then digits without a leading
    // zero (0 alone), small enough for a room's coordinate.
    const auto number = [&](int32_t& v) {
        const bool minus = pos < name.size() && name[pos] == '-';
        pos += minus ? 1 : 0;
        const size_t start = pos;
        int64_t n = 0;
        // At most nine digits are taken, so n stays below 10^9 and fits int32_t. A tenth digit is
        // left unread and then fails the checks that follow.
        while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9' && pos - start < 9)
            n = n * 10 + (name[pos++] - '0');
        // Rejects a number with no digits, a leading zero followed by more digits ("x07"), and
        // "-0".
        if (pos == start || (name[start] == '0' && pos - start > 1) || (minus && n == 0))
            return false;
        v = static_cast<int32_t>(minus ? -n : n);
        return true;
    };
    int32_t rx = 0, ry = 0;
    // Steps through the name with pos advancing: 'x', the x number, 'y', the y number, and then
    // exactly ending.size() bytes must remain. For example, "X12y-3.TXT" with ".txt" gives x 12
    // and y -3.
    if (name.empty() || lower(name[pos++]) != 'x' || !number(rx) || pos >= name.size() || lower(name[pos++]) != 'y'
        || !number(ry) || name.size() - pos != ending.size())
        return false;
    for (size_t i = 0; i < ending.size(); ++i)
        if (lower(name[pos + i]) != lower(ending[i]))
            return false;
    // x and y are set only on success, so a rejected name leaves the caller's values as they were.
    x = rx;
    y = ry;
    return true;
}

namespace {
    // Lines in file order, block by block, each stored at once into its field.
    void assign(const vtext::Lines& lines, CellRecord& cells, std::string* last_line)
    {
        size_t n = 0;
        for (int b = 1; b <= kBlocks; ++b)
            for (int k = 1; k <= kCells; ++k)
                block_field(cells[k], b) = lines.value(++n);
        if (last_line)
            *last_line = lines.line(kRoomFileLines);
    }
} // namespace

void read_room_text(std::string_view bytes, CellRecord& cells, std::string* last_line)
{
    assign(vtext::first_lines(bytes, kRoomFileLines), cells, last_line);
}

std::string room_text(const CellRecord& cells)
{
    std::string out;
    // The reserve estimates about five bytes a line. Longer values, up to thirteen bytes with CR
    // LF for -2147483648, simply make the string grow.
    out.reserve(kRoomFileLines * 5);
    for (int b = 1; b <= kBlocks; ++b)
        for (int k = 1; k <= kCells; ++k)
            vtext::append_line(out, block_field(cells[k], b));
    return out;
}

bool read_room_file(const std::string& path, CellRecord& cells, std::string* last_line, size_t* lines_read)
{
    vtext::Lines lines;
    if (!vtext::read_lines(path, lines, kRoomFileLines))
        return false;
    // The count is at most 832 and is smaller for a short file.
    if (lines_read)
        *lines_read = lines.count();
    assign(lines, cells, last_line);
    return true;
}

bool write_room_file(const std::string& path, const CellRecord& cells)
{
    return pl::WriteFileAtomic(path, room_text(cells));
}

} // namespace rooms
