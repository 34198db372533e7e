// Placeholder step until the cell pass is in; delete this file when it lands.
#include "game/cells/cell_steps.h"
#include "game/state/game.h"

namespace game {
void cell_pass(Game&) {}
} // namespace game
