// Placeholder steps until the hero subsystem is in; delete this file when it lands.
#include "game/hero/hero_steps.h"
#include "game/state/game.h"

namespace game {
void jump_step(Game&) {}
void weapon_step(Game&) {}
void draw_hero_shots(Game&) {}
HeroStep hero_step(Game&) { return HeroStep::Continue; }
void hero_overlays(Game&) {}
} // namespace game
