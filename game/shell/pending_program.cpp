// Placeholder program until the shell lands: a first screen drawn by the layer, Escape ends it.
#include "game/shell/program.h"
#include "game/state/game.h"

namespace game {
void run_game(Game& g)
{
    pl::Graphics(640, 480, 0, 60, 0);
    for (;;) {
        pl::Cls();
        pl::SetColor(255, 255, 255);
        pl::DrawText("quorvin - press Escape", 220, 230);
        pl::Flip(-1);
        if (pl::KeyHit(27) || pl::AppTerminate())
            pl::End(0);
    }
}
} // namespace game
