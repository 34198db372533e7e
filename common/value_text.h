// Value-per-line text: the line format of every data file of both programs (rooms, room
// states, start points, the save file, the clipboard). One signed integer per line, its
// meaning given by its line number alone; written as decimal text with CR LF line ends.
//
// Reading is forgiving: a line ends at LF, at a zero byte or at the end of the file, CR bytes are
// dropped wherever they stand (so LF-only files read the same), every line past the end of the
// file reads as empty, and a line's text becomes an integer by `to_int`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vtext {

// Text to integer: leading white space skipped, one optional '+' or '-', then decimal digits,
// or binary digits after '%', or hexadecimal digits (either case) after '$', up to the first
// other character. No digits gives 0. Accumulates in 32 bits and wraps; '-' negates.
int32_t to_int(std::string_view text);

// Decimal text of a value: a minus sign when negative, no plus sign, no leading zeros.
std::string to_text(int32_t value);
// Appends the value's decimal text and CR LF.
void append_line(std::string& out, int32_t value);
// The file text of a list of values, one line each.
std::string lines_text(std::span<const int32_t> values);

// The lines of a file's bytes by the reading rule above. A final line end does not start a
// further line (it would read as empty anyway).
std::vector<std::string> split_lines(std::string_view bytes);

// A file read as lines: line(i) and value(i), i counted from 1; past the end "" and 0.
class Lines {
public:
    Lines() = default;
    explicit Lines(std::vector<std::string> lines)
        : lines_(std::move(lines))
    {
    }
    const std::string& line(size_t i) const;
    int32_t value(size_t i) const { return to_int(line(i)); }
    size_t count() const { return lines_.size(); }

private:
    std::vector<std::string> lines_;
};

// Reads a file as lines through the platform's file calls (so its folder and letter-case lookup
// applies). False, with `lines` empty, when the path is missing, is a folder or cannot be read.
bool read_lines(const std::string& path, Lines& lines);
// True when the path names a file that can be opened for reading.
bool readable(const std::string& path);

// Writes the values, one line each, to a temporary file in the same folder and renames it over
// the target, so that a crash never leaves half a file. False (target untouched) on failure.
bool write_values(const std::string& path, std::span<const int32_t> values);

} // namespace vtext
