// The quit prompt shared by the title and next-level screens.
#include "game/shell/prompt.h"
#include "game/base/keys.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

namespace game {

void hold_prompt_frame()
{
    // The screen keeps the frame last presented: the prompt's redraws pile up in the back
    // buffer unseen. Showing that frame again, paced to the display's refresh, keeps the window
    // alive and makes each poll wait one frame; closing the window ends the game as ESC in a
    // quit prompt does: nothing is saved.
    present_again(-1);
}

bool draw_prompt(Game& g, pl::Image picture, float x, int32_t& shown)
{
    pl::TileImage(g.setka2, 0, 0);
    pl::DrawImage(picture, x, 200);
    shown += 1;
    if (shown <= 1)
        return false;
    hold_prompt_frame();
    return true;
}

void title_quit_prompt(Game& g, PromptOf screen)
{
    while (g.quit2 == 1) {
        // On the title ESC ends the program from the prompt; on the next-level screen a new
        // ESC press closes the prompt, like N (the ESC that opened it has been read already).
        if (keys::any(keys::N) || (screen == PromptOf::NextLevel && keys::any(keys::Escape))) {
            g.quit2 = 0;
            g.quit_time2 = -1;
        }
        if (keys::any(keys::Y) || (screen == PromptOf::Title && keys::any(keys::Escape)))
            pl::End(0);
        if (!draw_prompt(g, g.exit_exit2, 30, g.quit_time2))
            return;
    }
}

} // namespace game
