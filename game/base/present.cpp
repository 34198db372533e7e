// Presenting a frame; closing the window ends the game as ESC in a quit prompt does: nothing is
// saved.
#include "game/base/present.h"

#include "platform/platform.h"

namespace game {

void present(int sync)
{
    pl::Flip(sync);
    if (pl::AppTerminate())
        pl::End(0);
}

void present_again(int sync)
{
    pl::FlipAgain(sync);
    if (pl::AppTerminate())
        pl::End(0);
}

} // namespace game
