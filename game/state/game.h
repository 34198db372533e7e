// The one state of the game: every variable of every subsystem, each subsystem's own in its
// *_vars.h, the shared ones in shared_vars.h. A rule reads and writes `g.name` directly.
#pragma once

#include "game/cells/cells_vars.h"
#include "game/enemies/enemies_vars.h"
#include "game/hero/hero_vars.h"
#include "game/render/render_vars.h"
#include "game/roomeditor/roomeditor_vars.h"
#include "game/rooms/rooms_vars.h"
#include "game/shell/shell_vars.h"
#include "game/state/shared_vars.h"

namespace game {

struct Game : SharedVars, ShellVars, RoomVars, RenderVars, HeroVars, CellVars, EnemyVars, RoomEditorVars {
};

} // namespace game
