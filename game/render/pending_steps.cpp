// Placeholder steps until the room renderer is in; delete this file when it lands.
#include "game/render/render_steps.h"
#include "game/state/game.h"

namespace game {
void draw_room(Game&) {}
void draw_foreground(Game&) {}
} // namespace game
