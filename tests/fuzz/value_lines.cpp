// Fuzz target: a value-per-line file of any content (a start point, a room state, the save
// file), read line by line as the programs read them. Every value read has a text that reads
// back as the same value.
#include "common/value_text.h"
#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::work_dir(), pl::Init(pl::Backend::Headless), pl::CreateDir("save"));
    (void)ready;
    fuzz::write_file("save/qv.txt", fuzz::bytes(data, size));

    vtext::Lines lines;
    if (!vtext::read_lines("save\\qv.txt", lines))
        fuzz::fail("a file that exists could not be read");
    // The longest file the programs read has 832 lines; a few past it read as empty.
    for (size_t i = 0; i <= 840; ++i) {
        const int32_t v = lines.value(i);
        if (vtext::to_int(vtext::to_text(v)) != v)
            fuzz::fail("a value's text read back as another value");
        if (lines.line(i).find_first_of("\r\n") != std::string::npos)
            fuzz::fail("a line kept a line end");
    }
    return 0;
}
