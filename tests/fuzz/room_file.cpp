// Fuzz target: a room file of any content, read as both programs read a room. Whatever it
// holds, the room read is written back as text that reads as the same room.
#include "common/room_file.h"
#include "fuzz_support.h"
#include "platform/platform.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::work_dir(), pl::Init(pl::Backend::Headless), pl::CreateDir("level3"));
    (void)ready;
    fuzz::write_file("level3/x1y2.txt", fuzz::bytes(data, size));

    auto cells = std::make_unique<rooms::CellRecord>();
    std::string last;
    if (!rooms::read_room_file(rooms::room_file_name(3, 1, 2), *cells, &last))
        fuzz::fail("a room file that exists could not be read");

    auto again = std::make_unique<rooms::CellRecord>();
    rooms::read_room_text(rooms::room_text(*cells), *again);
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int b = 1; b <= rooms::kBlocks; ++b)
            if (rooms::block_field((*cells)[k], b) != rooms::block_field((*again)[k], b))
                fuzz::fail("a room read, written and read again changed");
    return 0;
}
