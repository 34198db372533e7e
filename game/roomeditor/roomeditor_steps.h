// The in-game room editor: frame step 18 while editor = 1; runs its own loop until it closes.
#pragma once

namespace game {
struct Game;

void room_editor(Game& g);

} // namespace game
