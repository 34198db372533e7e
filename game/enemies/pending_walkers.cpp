// Placeholder rule groups until the walkers, guns and blocks are in; delete this file then.
#include "game/enemies/enemy_rules.h"
#include "game/state/game.h"

namespace game {
void patrol_markers(Game&) { }
void walkers_guns_and_blocks(Game&) { }
} // namespace game
