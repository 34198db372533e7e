// The load step and the save step. The load step fills the room in memory from the room file,
// or from the blank-room template when the room has none or a Clear, Cut or New asks for it, or
// from the clipboard for Paste; the save step writes the room to the clipboard or to its room
// file. The command flags carry an edit chain from one step to the other within one pass.
#include "editor/shell/shell_steps.h"

#include "common/room_file.h"
#include "common/value_text.h"

#include <cstdio>
#include <fstream>

namespace editor {

namespace {
    void say_failure(const char* what, const std::string& file)
    {
        std::fprintf(stderr, "plandor: could not %s %s\n", what, pl::ResolvePath(file).c_str());
    }

    // Whether the file holds exactly `text` already.
    bool holds(const std::string& file, const std::string& text)
    {
        if (pl::FileType(file) != 1)
            return false;
        std::ifstream in(pl::ResolvePath(file), std::ios::binary);
        std::string bytes(text.size() + 1, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return in.gcount() == static_cast<std::streamsize>(text.size()) && bytes.compare(0, text.size(), text) == 0;
    }

    // Writes the cells to `target` unless it holds them already (a drag over cells that keep
    // their values changes nothing on disk).
    bool write_room(const std::string& target, const rooms::CellRecord& cells)
    {
        const std::string text = rooms::room_text(cells);
        return holds(target, text) || pl::WriteFileAtomic(target, text);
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
    if (pl::FileType(room) == 0) {
        e.clear1 = 2;
        e.unread_room.clear(); // a room without a file may be written
    }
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
        // in memory stays as it was, and no chain goes on to write it anywhere. An unreadable
        // room file is left alone by every later edit too: what it holds is not in memory.
        say_failure("read", source);
        e.failed_read = source;
        if (source == room)
            e.unread_room = room;
        return abandon(e);
    }
    e.failed_read.clear();
    if (source == room)
        e.unread_room.clear();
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
    // A room file that could not be read is not written over: it may hold a room that is not
    // in memory.
    const bool left_alone = !clipboard && target == e.unread_room;
    const bool written = !left_alone && write_room(target, e.cells);
    if (written) {
        e.failed_write.clear();
    } else if (!left_alone) {
        const std::string why = pl::FileErrorText(pl::FileError());
        say_failure("write", target);
        // Told in a box once, when a file starts failing; the status bar keeps naming it while
        // the edits go on failing.
        if (e.failed_write != target)
            pl::Notify("The room could not be saved to " + pl::ResolvePath(target) + ": " + why
                + ". The file keeps what it held.");
        e.failed_write = target;
    }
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
