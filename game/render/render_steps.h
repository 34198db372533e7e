// Room drawing steps of a game frame.
#pragma once

namespace game {
struct Game;

void draw_room(Game& g);       // frame step 9: planes 1 to 3, objects, enemy shots, checkpoint marker
void draw_foreground(Game& g); // frame step 13: plane 4 and the snowflakes

} // namespace game
