// Placeholder rule groups until the animations, emitters and hazards are in; delete this file then.
#include "game/enemies/enemy_rules.h"
#include "game/state/game.h"

namespace game {
void shot_pictures_and_animations(Game&) { }
void emitters_and_vertical_guns(Game&) { }
void enemy_shots_and_hazards(Game&) { }
} // namespace game
