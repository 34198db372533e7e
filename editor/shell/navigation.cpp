// Moving between rooms and levels: the toolbar's level buttons, the W, S, A, D keys, New (which
// empties a level) and Open (which takes the level from a chosen folder). Every move ends in the
// load step of the room now named.
#include "editor/shell/shell_steps.h"

#include "common/room_file.h"
#include "common/value_text.h"

#include <cstdio>

namespace editor {

namespace {
    std::string level_folder(int32_t level) { return "level" + vtext::to_text(level); }

    // Levels 14 to 18 are never reached by the level buttons.
    bool skipped_level(int32_t level) { return level >= 14 && level <= 18; }
} // namespace

void previous_level(Editor& e)
{
    --e.l;
    if (skipped_level(e.l))
        e.l = 13;
    pl::CreateDir(level_folder(e.l));
    e.gotoload = 1;
}

void next_level(Editor& e)
{
    ++e.l;
    if (skipped_level(e.l))
        e.l = 19;
    pl::CreateDir(level_folder(e.l));
    e.gotoload = 1;
}

bool navigation_keys(Editor& e)
{
    // Each key acts on exactly one press counted since its last test; testing consumes the count.
    int key = 0;
    for (int candidate : { KEY_W, KEY_S, KEY_A, KEY_D }) {
        if (pl::KeyHit(candidate) == 1) {
            key = candidate;
            break;
        }
    }
    if (key == 0)
        return false;
    // A cell painted or stepped in this pass belongs to the room being left: write it there
    // before the room changes, or the load of the next room would drop the edit.
    if (e.save == 1) {
        e.save = 0;
        save_step(e);
    }
    switch (key) {
    case KEY_W:
        --e.level_y;
        break;
    case KEY_S:
        ++e.level_y;
        break;
    case KEY_A:
        --e.level_x;
        if (e.l == 1 && e.level_x < 0)
            e.level_x = 20;
        break;
    default:
        ++e.level_x;
        if (e.l == 1 && e.level_x > 20)
            e.level_x = 0;
        break;
    }
    return true;
}

void delete_level_rooms(Editor& e)
{
    // Only the level's own room files, named from numbers alone, so nothing outside the level
    // folder can be reached; a folder standing under a room's name is left alone.
    for (e.del_x = -50; e.del_x <= 50; ++e.del_x)
        for (e.del_y = -50; e.del_y <= 50; ++e.del_y) {
            const std::string file = rooms::room_file_name(e.l, e.del_x, e.del_y);
            if (pl::FileType(file) == 1)
                pl::DeleteFile(file);
        }
    e.level_x = 0;
    e.level_y = 0;
    e.result = 0;
    e.clear1 = 1;
}

void open_level(Editor& e)
{
    e.mystring = e.path;
    // The level number follows "\level" in the chosen path; without it the text from the sixth
    // character on is taken. Only the number is kept: the rooms are read from the working
    // folder's level folder whatever folder was chosen.
    const size_t at = e.mystring.find("\\level");
    const size_t from = at == std::string::npos ? 5 : at + 6;
    e.name = from < e.mystring.size() ? e.mystring.substr(from) : std::string();
    pl::Print(e.name);
    e.l = vtext::to_int(e.name);
    e.path.clear();
}

} // namespace editor
