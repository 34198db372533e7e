// The program: start-up, then the screens one after another until one of them ends the game.
#include "game/shell/program.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <bit>

namespace game {

void present(int sync)
{
    pl::Flip(sync);
    // Closing the window ends the game as ESC in a quit prompt does: nothing is saved.
    if (pl::AppTerminate())
        pl::End(0);
}

void append_drawing_state(const Game& g, std::vector<int32_t>& v)
{
    float sx, sy, ox, oy;
    int r, gr, b;
    pl::GetScale(sx, sy);
    pl::GetOrigin(ox, oy);
    pl::GetColor(r, gr, b);
    for (float f : { g.zoom, g.zoom2, sx, sy, ox, oy, pl::GetAlpha() })
        v.push_back(std::bit_cast<int32_t>(f));
    for (int32_t i : { r, gr, b, pl::GetBlend(), pl::GraphicsWidth(), pl::GraphicsHeight() })
        v.push_back(i);
}

void run_game(Game& g)
{
    start_up(g);
    Screen next = Screen::Loading;
    for (;;) {
        switch (next) {
        case Screen::Loading:
            next = loading_screen(g);
            break;
        case Screen::Title:
            next = title_screen(g);
            break;
        case Screen::Play:
            next = play(g);
            break;
        case Screen::NextLevel:
            next = next_level_screen(g);
            break;
        case Screen::Ending:
            next = ending_screen(g);
            break;
        }
    }
}

} // namespace game
