// The load step and the save step. The load step fills the room in memory from the room file,
// or from the blank-room template when the room has none or a Clear, Cut or New asks for it, or
// from the clipboard for Paste; the save step writes the room to the clipboard or to its room
// file. The command flags carry an edit chain from one step to the other within one pass.
#include "editor/shell/shell_steps.h"

#include "common/room_file.h"
#include "common/value_text.h"

#include <cstdio>

namespace editor {

namespace {
    void say_failure(const char* what, const std::string& file)
    {
        std::fprintf(stderr, "plandor: could not %s %s\n", what, pl::ResolvePath(file).c_str());
    }

    Next abandon(Editor& e)
    {
        e.clear1 = 0;
        e.cut1 = 0;
        e.paste1 = 0;
        return Next::Draw;
    }
} // namespace

std::string room_file(const Editor& e) { return rooms::room_file_name(e.l, e.level_x, e.level_y); }

Next load_step(Editor& e)
{
    const std::string room = room_file(e);
    if (pl::FileType(room) == 0)
        e.clear1 = 2;
    std::string source = room;
    if (e.clear1 == 1 || e.clear1 == 2 || e.cut1 == 1) {
        source = kTemplateFile;
        if (pl::FileType(source) == 0)
            return abandon(e);
    }
    if (e.paste1 == 1) {
        source = kClipboardFile;
        if (pl::FileType(source) == 0)
            return abandon(e);
    }
    if (!rooms::read_room_file(source, e.cells)) {
        // Something stands under the name but cannot be read (a folder, a locked file): the room
        // in memory stays as it was, and no chain goes on to write it anywhere.
        say_failure("read", source);
        return abandon(e);
    }
    if (e.clear1 == 1) {
        e.clear1 = 0;
        return Next::Save;
    }
    if (e.clear1 == 2)
        e.clear1 = 0;
    if (e.paste1 == 1) {
        e.paste1 = 0;
        return Next::Save;
    }
    if (e.cut1 == 1) {
        e.cut1 = 0;
        return Next::Save;
    }
    return Next::Draw;
}

Next save_step(Editor& e)
{
    const bool clipboard = e.copy1 == 1 || e.cut1 == 1;
    const std::string target = clipboard ? std::string(kClipboardFile) : room_file(e);
    if (!clipboard)
        // The level folder may not exist yet (the start level, or a level reached by Open):
        // make it, so an edit is not lost.
        pl::CreateDir("level" + vtext::to_text(e.l));
    const bool written = rooms::write_room_file(target, e.cells);
    if (!written)
        say_failure("write", target);
    if (e.copy1 == 1) {
        e.copy1 = 0;
        return Next::Save;
    }
    if (e.cut1 == 1) {
        if (!written) {
            // The room is not on the clipboard: clearing it now would lose it.
            e.cut1 = 0;
            return Next::Draw;
        }
        return Next::Load;
    }
    return Next::Draw;
}

} // namespace editor
