// The lines of a file's bytes by the reading rule of value-per-line text (common/value_text.h),
// worked out apart from the game's reader: what the tests of the shipped files and the fuzz
// target of the reader hold the files and the reader to. A final line end does not start a
// further line (it would read as empty anyway).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

inline std::vector<std::string> split_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // a line has started and not yet ended
    for (char c : bytes) {
        if (c == '\n' || c == '\0') {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
        } else {
            open = true;
            if (c != '\r')
                current.push_back(c);
        }
    }
    if (open)
        lines.push_back(std::move(current));
    return lines;
}

} // namespace testing_support
