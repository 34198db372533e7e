// The editor's room file: the load on opening and after each room change, the save at the end
// of the tile palettes, and the keys that move to the neighbouring rooms.
#include "common/room_file.h"
#include "game/roomeditor/roomeditor_rules.h"
#include "game/base/keys.h"
#include "game/state/game.h"

#include <cstdio>
#include <string>

namespace game {

void load_room(Game& g)
{
    // Where the room has no file the cells stay as they are, now under the new coordinates, and
    // "net faila" says so until a save gives them one.
    const std::string path = editor_room_file(g);
    if (pl::FileType(path) == 0)
        return;
    rooms::read_room_file(path, g.cells, &g.line);
}

void save_room(Game& g)
{
    const std::string path = editor_room_file(g);
    if (rooms::write_room_file(path, g.cells)) {
        g.save_failure.clear();
        return;
    }
    g.save_failure = "Room not saved: " + pl::FileErrorText(pl::FileError());
    std::fprintf(stderr, "quorvin: the room could not be saved to %s (%s); the room file there is unchanged\n",
        pl::ResolvePath(path).c_str(), pl::FileErrorText(pl::FileError()).c_str());
}

bool navigate(Game& g)
{
    // The first key hit moves; the later keys keep their presses for the next pass.
    if (keys::once(editor_keys::W)) {
        g.level_y -= 1;
        return true;
    }
    if (keys::once(editor_keys::S)) {
        g.level_y += 1;
        return true;
    }
    // Level 1 is a ring of 21 rooms from west to east.
    if (keys::once(editor_keys::A)) {
        g.level_x -= 1;
        if (g.l == 1 && g.level_x < 0)
            g.level_x = 20;
        return true;
    }
    if (keys::once(editor_keys::D)) {
        g.level_x += 1;
        if (g.l == 1 && g.level_x > 20)
            g.level_x = 0;
        return true;
    }
    return false;
}

} // namespace game
