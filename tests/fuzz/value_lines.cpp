// Fuzz target: a value-per-line file of any content (a start point, a room state, the save
// file), read line by line as the programs read them. The lines read through the file calls, a
// part of the file at a time, are the lines the reading rule gives for the whole of its bytes
// at once (their text kept up to its length limit, their values taken from the whole line), a
// line past the file's end reads as empty and 0, and every value read has a text that reads
// back as the same value.
#include "common/value_text.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "tests/support/line_split.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::work_dir(), pl::Init(pl::Backend::Headless), pl::CreateDir("save"));
    (void)ready;
    const std::string_view bytes = fuzz::bytes(data, size);
    fuzz::write_file("save/qv.txt", bytes);

    vtext::Lines lines;
    if (!vtext::read_lines("save\\qv.txt", lines))
        fuzz::fail("a file that exists could not be read");
    const std::vector<std::string> whole = testing_support::split_lines(bytes);
    const size_t kept = std::min(whole.size(), vtext::kMostLines);
    if (lines.count() != kept)
        fuzz::fail("another number of lines than the bytes hold");
    // The longest file the programs read has 832 lines; a few past it read as empty.
    static const std::string empty;
    for (size_t i = 0; i <= vtext::kMostLines + 8; ++i) {
        const std::string& want = i >= 1 && i <= kept ? whole[i - 1] : empty;
        if (lines.line(i) != want.substr(0, vtext::kKeptLineText))
            fuzz::fail("a line's text is not the text the bytes hold");
        const int32_t v = lines.value(i);
        if (v != vtext::to_int(want))
            fuzz::fail("a line's value is not the value of its whole text");
        if (vtext::to_int(vtext::to_text(v)) != v)
            fuzz::fail("a value's text read back as another value");
    }
    return 0;
}
