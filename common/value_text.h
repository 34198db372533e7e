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

// The same rule a character at a time, for lines read without being held whole.
class IntScan {
public:
    void feed(char c);
    bool done() const { return phase_ == Phase::Done; }
    int32_t value() const;

private:
    enum class Phase : uint8_t { White, Sign, Base, Digits, Done };
    Phase phase_ = Phase::White;
    bool negative_ = false;
    int base_ = 10;
    uint32_t value_ = 0;
};

// Decimal text of a value: a minus sign when negative, no plus sign, no leading zeros.
std::string to_text(int32_t value);
// Appends the value's decimal text and CR LF.
void append_line(std::string& out, int32_t value);
// The file text of a list of values, one line each.
std::string lines_text(std::span<const int32_t> values);

// A file read as lines: line(i) and value(i), i counted from 1; past the end "" and 0.
class Lines {
public:
    Lines() = default;
    const std::string& line(size_t i) const;
    int32_t value(size_t i) const;
    size_t count() const { return lines_.size(); }

private:
    friend class LineSplitter;
    std::vector<std::string> lines_;
    std::vector<int32_t> values_;
};

// The most lines any reader asks for (a room file's).
constexpr size_t kMostLines = 832;
// A line's text is kept up to this many characters; its value is taken from the whole line.
constexpr size_t kKeptLineText = 256;

// Splits bytes given a part at a time into lines by the reading rule, until `wanted` lines are
// complete; the memory it holds is bounded by `wanted`, whatever the bytes.
class LineSplitter {
public:
    LineSplitter(Lines& out, size_t wanted)
        : out_(out)
        , wanted_(wanted)
    {
    }
    // False once the lines wanted are complete: the rest of the bytes need not be read.
    bool feed(std::string_view bytes);
    // The end of the bytes also ends a line that has started.
    void finish();
    bool full() const { return out_.count() >= wanted_; }

private:
    void end_line();
    Lines& out_;
    size_t wanted_;
    std::string text_;
    IntScan scan_;
    bool open_ = false;
};

// The first `wanted` lines of bytes held in memory.
Lines first_lines(std::string_view bytes, size_t wanted);

// Reads the first `wanted` lines of a file through the platform's file calls (so its folder and
// letter-case lookup applies), and no more of the file than they take. False, with `lines`
// empty, when the path is missing, is a folder or cannot be read.
bool read_lines(const std::string& path, Lines& lines, size_t wanted = kMostLines);
// The same for a file the programs write themselves: a link under the name is not followed, and
// only a regular file is read (pl::ReadOwnFile; pl::FileError says why it was not).
bool read_own_lines(const std::string& path, Lines& lines, size_t wanted = kMostLines);
// True when the path names a file that can be opened for reading.
bool readable(const std::string& path);

// Writes the values, one line each, to a temporary file in the same folder and renames it over
// the target, so that a crash never leaves half a file. False (target untouched) on failure.
bool write_values(const std::string& path, std::span<const int32_t> values);

} // namespace vtext
