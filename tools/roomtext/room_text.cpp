/*
 * Converts between a room's cell record and its text form. roomToText draws each plane with one
 * character per distinct value, chosen by what the value means when that character is free, then
 * from a character family of the same look, then from the whole pool. It falls back to rows of
 * numbers when a plane has more values than the pool has characters, and lists the non-zero cell
 * parameters last. parseRoomText reads the text line by line as a small state machine: a plane
 * line opens a block, its key lines must come before its rows, and a cell line or the end of the
 * text closes the block, checking that it has 8 rows.
 */
#include "room_text.h"

#include "common/room_file.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <vector>

namespace roomtext {

namespace {

    // Characters a cell may be drawn with when a room is turned into text ('|' ends a row, a
    // blank would be lost at a line end).
    const std::string kPool = "#.=-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                              "+*%&@$!?~^<>/\\()[]{}:;,'\"_`";

    // These are the fallbacks when a plane-1 value's preferred character is already taken.
    // kSolidLook serves values 0 to 127 and kBackLook every other plane-1 value; both hold only
    // pool characters.
    const std::string kSolidLook = "#%&@$*+OXHMNWQ";
    const std::string kBackLook = ".,:;'`~-_\"^";

    using rooms::kCells;
    using rooms::kColumns;
    using rooms::kRows;

    // Room-file blocks (1..8) of planes 1..4 and of the four cell parameters.
    const int kPlaneBlocks[5] = { 0, 1, 2, 3, 6 };
    // Entry f of the names goes with entry f of the blocks, and kPlaneBlocks is indexed by plane
    // number, leaving entry 0 unused.
    const char* const kParamNames[4] = { "t_y1", "t_y2", "xs", "f4_time2" };
    const int kParamBlocks[4] = { 4, 5, 7, 8 };

    // Both ends count as inside.
    bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

    // The character a value of a plane is drawn with when it is free: one that says what the
    // cell holds, so a room read back from its file still reads at a glance.
    char preferredChar(int plane, int v)
    {
        // The exact checks come before the ranges, so plane 1 value 7 gives ']' rather than '#'. A
        // plane-1 value outside 0 to 127 and 159 to 162 gives '.', including negative values.
        // Plane 2 value 300 falls in no listed range and gives 'A'. Plane 4 gives '1' for any
        // non-zero value.
        switch (plane) {
        case 1:
            if (v == 7 || v == 31 || v == 52 || v == 75 || v == 102)
                return ']';
            if (v == 8 || v == 32 || v == 53 || v == 76 || v == 103)
                return '[';
            if (in(v, 0, 127))
                return '#';
            if (in(v, 159, 162))
                return 'h';
            return '.';
        case 2:
            if (v == 0)
                return '.';
            if (in(v, 1, 2))
                return 'T';
            if (in(v, 3, 4))
                return 'E';
            if (in(v, 5, 6))
                return 'W';
            if (in(v, 7, 8))
                return 'C';
            if (v == 9)
                return 'K';
            if (v == 10 || v == 150)
                return 'X';
            if (in(v, 256, 290))
                return '=';
            if (in(v, 249, 255) || in(v, 340, 343) || in(v, 367, 370))
                return 'B';
            if (in(v, 333, 339))
                return '^';
            return 'A';
        case 3:
            if (v == 0)
                return '.';
            if (v == 219)
                return '/';
            if (v == 220)
                return '\\';
            if (v == 223 || in(v, 234, 237) || v == 239 || v == 240 || in(v, 256, 259))
                return '=';
            if (v == 224)
                return '-';
            if (v == 225)
                return '!';
            if (in(v, 221, 222))
                return 'T';
            if (v == 245)
                return 'K';
            if (in(v, 209, 210))
                return 'W';
            return 'a';
        default:
            return v == 0 ? '.' : '1';
        }
    }

    // Strips spaces, tabs and carriage returns, so text with CRLF line ends parses; a line that is
    // all blanks gives "".
    std::string trim(const std::string& s)
    {
        size_t b = s.find_first_not_of(" \t\r");
        if (b == std::string::npos)
            return "";
        size_t e = s.find_last_not_of(" \t\r");
        return s.substr(b, e - b + 1);
    }

    std::vector<std::string> words(const std::string& s)
    {
        std::vector<std::string> out;
        std::istringstream in(s);
        std::string w;
        while (in >> w)
            out.push_back(w);
        return out;
    }

    // The whole string must be the number: an empty string, a leading '+', trailing characters or
    // a value outside int32 all fail.
    bool toInt(const std::string& s, int32_t& v)
    {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size();
    }

} // namespace

// ---- text form ----------------------------------------------------------------------------

bool parseRoomText(const std::string& text, rooms::CellRecord& cells, std::string& error)
{
    // Cleared first, so a plane left out and a parameter never named both read as 0.
    cells = rooms::CellRecord {};
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;

    int plane = 0; // plane block being read, 0 outside one
    bool numbers = false;
    int rows = 0;
    std::map<char, int32_t> legend;
    bool seenPlane[5] = {};
    // Indexed by cell number 1 to kCells, so entry 0 of each row is unused.
    bool seenParam[4][kCells + 1] = {};

    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    // Does nothing when no plane is open; otherwise a plane that stopped short of 8 rows is an
    // error.
    auto closePlane = [&]() {
        if (plane != 0 && rows != kRows)
            return fail("plane " + std::to_string(plane) + " has " + std::to_string(rows) + " rows, not 8");
        plane = 0;
        return true;
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        // Only whole lines starting with "//" are comments.
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;

        if (line[0] == '|') {
            if (plane == 0 || numbers)
                return fail("a row outside a plane drawn in characters");
            if (rows == kRows)
                return fail("a ninth row in plane " + std::to_string(plane));
            // The row must be 15 characters long, so characters 1 to 13 line up with columns 1 to
            // 13.
            if (line.size() != kColumns + 2 || line.back() != '|')
                return fail("a row is 13 characters between two bars");
            for (int c = 1; c <= kColumns; ++c) {
                auto it = legend.find(line[c]);
                if (it == legend.end())
                    return fail(
                        std::string("character '") + line[c] + "' has no key in plane " + std::to_string(plane));
                // Cell number is rows * 13 + c, so the third row (rows 2) at column 13 is cell 39.
                rooms::block_field(cells[rows * kColumns + c], kPlaneBlocks[plane]) = it->second;
            }
            ++rows;
            continue;
        }

        std::vector<std::string> w = words(line);
        if (w[0] == "plane") {
            if (!closePlane())
                return false;
            int32_t p = 0;
            // Accepts "plane 1" to "plane 4", optionally followed by "numbers"; plane 0 or 5 is
            // rejected.
            if (w.size() < 2 || w.size() > 3 || !toInt(w[1], p) || p < 1 || p > 4
                || (w.size() == 3 && w[2] != "numbers"))
                return fail("expected \"plane 1\" .. \"plane 4\", optionally followed by \"numbers\"");
            if (seenPlane[p])
                return fail("plane " + std::to_string(p) + " given twice");
            seenPlane[p] = true;
            plane = p;
            numbers = w.size() == 3;
            rows = 0;
            // Each plane has its own legend, so one character may stand for different values in
            // different planes.
            legend.clear();
            continue;
        }
        if (w[0] == "key") {
            if (plane == 0 || numbers)
                return fail("a key outside a plane drawn in characters");
            if (rows != 0)
                return fail("keys come before the rows of their plane");
            int32_t v = 0;
            // A key character cannot be '|', since lines starting with it are rows. Two characters
            // may share one value; only a repeated character is rejected.
            if (w.size() != 3 || w[1].size() != 1 || w[1][0] == '|' || !toInt(w[2], v))
                return fail("expected \"key <character> <value>\"");
            if (!legend.emplace(w[1][0], v).second)
                return fail(std::string("character '") + w[1] + "' given twice");
            continue;
        }
        // A cell line closes any open plane, so rows written after it are rejected, and so is a
        // plane still short of 8 rows.
        if (w[0] == "cell") {
            if (!closePlane())
                return false;
            int32_t r = 0, c = 0;
            if (w.size() < 5 || w.size() % 2 != 1 || !toInt(w[1], r) || !toInt(w[2], c))
                return fail("expected \"cell <row> <column> <field> <value> ...\"");
            if (r < 1 || r > kRows || c < 1 || c > kColumns)
                return fail("cell row is 1..8 and column 1..13");
            // "cell 6 13 ..." gives k = 5 * 13 + 13 = 78.
            int k = (r - 1) * kColumns + c;
            for (size_t i = 3; i < w.size(); i += 2) {
                int f = 0;
                while (f < 4 && w[i] != kParamNames[f])
                    ++f;
                int32_t v = 0;
                if (f == 4)
                    return fail("unknown cell field \"" + w[i] + "\" (t_y1, t_y2, xs, f4_time2)");
                if (!toInt(w[i + 1], v))
                    return fail("\"" + w[i + 1] + "\" is not a whole number");
                // A field repeated for the same cell is rejected, even when the two appear on
                // separate cell lines.
                if (seenParam[f][k])
                    return fail(std::string(kParamNames[f]) + " of this cell given twice");
                seenParam[f][k] = true;
                rooms::block_field(cells[k], kParamBlocks[f]) = v;
            }
            continue;
        }
        // Inside a numbers plane, any line not matched above is taken as one row of 13 integers.
        if (plane != 0 && numbers) {
            if (rows == kRows)
                return fail("a ninth row in plane " + std::to_string(plane));
            if (w.size() != kColumns)
                return fail("a row of numbers holds 13 values");
            for (int c = 1; c <= kColumns; ++c) {
                int32_t v = 0;
                if (!toInt(w[c - 1], v))
                    return fail("\"" + w[c - 1] + "\" is not a whole number");
                rooms::block_field(cells[rows * kColumns + c], kPlaneBlocks[plane]) = v;
            }
            ++rows;
            continue;
        }
        return fail("not a plane, key, row or cell line: \"" + line + "\"");
    }
    // Moves past the last line, so a last plane that is too short is reported one line beyond the
    // end.
    ++lineNo;
    return closePlane();
}

// The values are sorted and made unique, so keys are listed in ascending order and smaller values
// claim characters first. For example, plane-1 values 3 and 5 both prefer '#': 3 gets it, and 5
// gets '%', the first free character of kSolidLook.
std::string roomToText(const rooms::CellRecord& cells)
{
    std::ostringstream out;
    for (int plane = 1; plane <= 4; ++plane) {
        int block = kPlaneBlocks[plane];
        std::vector<int32_t> distinct;
        for (int k = 1; k <= kCells; ++k)
            distinct.push_back(rooms::block_field(cells[k], block));
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

        // This switches to number rows when there are more distinct values than pool characters;
        // those rows have no bars and no keys.
        if (distinct.size() > kPool.size()) {
            out << "plane " << plane << " numbers\n";
            for (int r = 0; r < kRows; ++r) {
                for (int c = 1; c <= kColumns; ++c)
                    out << (c > 1 ? " " : "") << rooms::block_field(cells[r * kColumns + c], block);
                out << "\n";
            }
            out << "\n";
            continue;
        }

        // Each value takes the character that says what it is when that one is still free,
        // else the first free one of the pool.
        std::map<int32_t, char> charOf;
        std::string used;
        for (int32_t v : distinct) {
            char c = preferredChar(plane, v);
            if (used.find(c) != std::string::npos) {
                // Another character of the same look (walls stay dark and blocky, backgrounds
                // light dots), else any free one.
                const std::string& family = plane == 1 && v >= 0 && v < 128 ? kSolidLook
                    : plane == 1                                            ? kBackLook
                                                                            : kPool;
                auto isFree = [&](char p) { return used.find(p) == std::string::npos; };
                auto it = std::find_if(family.begin(), family.end(), isFree);
                // A free pool character always exists here: every character used comes from the
                // pool, and fewer have been used than the pool holds.
                c = it != family.end() ? *it : *std::find_if(kPool.begin(), kPool.end(), isFree);
            }
            used += c;
            charOf[v] = c;
        }
        out << "plane " << plane << "\n";
        for (int32_t v : distinct)
            out << "key " << charOf[v] << " " << v << "\n";
        for (int r = 0; r < kRows; ++r) {
            out << "|";
            for (int c = 1; c <= kColumns; ++c)
                out << charOf[rooms::block_field(cells[r * kColumns + c], block)];
            out << "|\n";
        }
        out << "\n";
    }
    // Cells whose four parameters are all 0 are left out; the parser leaves them 0, so the round
    // trip still gives the same values.
    for (int k = 1; k <= kCells; ++k) {
        std::string fields;
        for (int f = 0; f < 4; ++f)
            if (int32_t v = rooms::block_field(cells[k], kParamBlocks[f]); v != 0)
                fields += std::string(" ") + kParamNames[f] + " " + std::to_string(v);
        if (!fields.empty())
            out << "cell " << (k - 1) / kColumns + 1 << " " << (k - 1) % kColumns + 1 << fields << "\n";
    }
    return out.str();
}

} // namespace roomtext
