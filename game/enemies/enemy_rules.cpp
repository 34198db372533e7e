// The enemy and hazard rule groups of a cell's turn. Still empty: walkers, guns, emitters,
// falling blocks and hazards come next.
#include "game/enemies/enemy_rules.h"
#include "game/state/game.h"

namespace game {

void patrol_markers(Game&) { }
void shot_pictures_and_animations(Game&) { }
void walkers_guns_and_blocks(Game&) { }
void emitters_and_vertical_guns(Game&) { }
void enemy_shots_and_hazards(Game&) { }

} // namespace game
