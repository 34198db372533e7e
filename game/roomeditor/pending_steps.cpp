// Placeholder until the in-game room editor is in: it closes at once.
#include "game/roomeditor/roomeditor_steps.h"
#include "game/state/game.h"

namespace game {
void room_editor(Game& g) { g.editor = 0; }
} // namespace game
