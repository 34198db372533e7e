// The enemy and hazard rules that run inside the cell pass, for the current cell's working copy.
// The cell pass calls each group at its place in a cell's turn.
#pragma once

namespace game {
struct Game;

} // namespace game
