// The cell pass: frame step 7, with the enemy and hazard rules inside it.
#pragma once

namespace game {
struct Game;

void cell_pass(Game& g);

} // namespace game
