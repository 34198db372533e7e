// Variables of the game that belong to this subsystem alone (see game/state/shared_vars.h for
// the ones several subsystems share). Every variable starts at zero.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct RoomEditorVars {
    // Entry counter of the in-game editor: 0 while it is closed, 1 on the frame it opens (at
    // most 2); leaving sets it back to 0.
    int32_t editor_load = 0;
    // The brushes: the frames that painting writes into planes 1 to 4. Picked only in the tile
    // palettes, they stay for the whole run, from one opening of the editor to the next.
    int32_t tabf = 0, tabf3 = 0, tabf4 = 0, tabf5 = 0;
    // Why the last save of the room failed, shown under the room until a save succeeds; "" when
    // the last save was made.
    std::string save_failure;
};

} // namespace game
