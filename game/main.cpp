// quorvin: the game. Runs in the current working folder, which holds its pictures, sounds and
// level folders.
#include "game/shell/program.h"
#include "game/state/game.h"

#include <memory>

int main()
{
    pl::Init(pl::Backend::Sdl);
    auto g = std::make_unique<game::Game>();
    try {
        game::run_game(*g);
    } catch (const pl::ProgramEnd& end) {
        return end.code;
    }
    return 0;
}
