// The program: start-up, then the screens one after another until one of them ends the game.
#include "game/shell/program.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

namespace game {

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
