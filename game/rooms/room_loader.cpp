// The room loader (frame step 4): the texts shown while the room's files are missing, and the
// reading of the room file and its room-state files while Load = 1.
#include "common/room_file.h"
#include "common/value_text.h"
#include "game/rooms/room_state.h"
#include "game/rooms/room_steps.h"
#include "game/base/notice.h"
#include "game/state/game.h"

#include <cstdio>

namespace game {

namespace {
    // Something under the room file's name that cannot be read (a folder, a locked file, a pipe,
    // a link that leads nowhere) shows like a missing file; the notice names it, since the room's
    // file is there and the room maker may not know why it is not read.
    void say_unreadable(Game& g, const std::string& room)
    {
        if (pl::NameTaken(room))
            tell(g, "Room file not read (" + pl::ShownPath(pl::ResolvePath(room)) + "): "
                    + (pl::FileType(room) == 2 ? "a folder stands in its place" : "it cannot be read"));
    }
} // namespace

void room_loader(Game& g)
{
    const std::string room = rooms::room_file_name(g.l, g.level_x, g.level_y);
    // The texts are drawn in whatever drawing state the frame is in; their positions are screen
    // pixels, not room pixels, so the display scale does not move them.
    const bool room_there = vtext::readable(room);
    if (!room_there)
        pl::DrawText("net faila", 336, 450);
    if (!vtext::readable(room_state_path(kStateFolder1, g.level_x, g.level_y)))
        pl::DrawText("net zatichek", 336, 465);
    if (g.Load != 1)
        return;
    // A missing room keeps the room in memory: the room left is shown again as this one.
    size_t lines = 0;
    if (!room_there || !rooms::read_room_file(room, g.cells, &g.line, &lines)) {
        say_unreadable(g, room);
        g.Load = 0;
        return;
    }
    // Read as far as it goes, the rest of the cells empty: the room maker is told.
    if (lines < static_cast<size_t>(rooms::kRoomFileLines))
        tell(g, "Room file cut short (" + pl::ShownPath(pl::ResolvePath(room)) + "): " + std::to_string(lines)
                + " of " + std::to_string(rooms::kRoomFileLines) + " lines");
    room_state_loader(g);
}

} // namespace game
