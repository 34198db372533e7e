// The ending screen after the last level of an episode: the ending music and the credits in
// flickering colours until Space or ESC ends the program.
#include "game/base/keys.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

namespace game {

namespace {
    struct Credit {
        const char* text;
        int x, y;
    };
    constexpr Credit kCredits[] = {
        { "THE END", 200, 100 },
        { "Programming: tilbrook", 200, 160 },
        { "Levels: Vornell and tilbrook", 200, 190 },
        { "Original game created by: ", 100, 280 },
        { "Olvar Drestan", 200, 310 },
        { "Tomril Vask", 200, 340 },
        { "Benrik Holtane", 200, 370 },
        { "Curwin Marbeau", 200, 400 },
    };
}

Screen ending_screen(Game& g)
{
    if (g.sound == 1)
        pl::PlaySound(g.sounds[26]);
    for (;;) {
        if (keys::any(keys::Escape))
            pl::End(0);
        pl::SetScale(g.zoom * 2, g.zoom2 * 2);
        const int r = static_cast<int>(pl::Rnd(0, 255));
        const int gr = static_cast<int>(pl::Rnd(0, 255));
        const int b = static_cast<int>(pl::Rnd(0, 255));
        pl::SetColor(r, gr, b);
        for (const Credit& c : kCredits)
            pl::DrawText(c.text, static_cast<float>(c.x), static_cast<float>(c.y));
        if (keys::any(keys::Space))
            pl::End(0);
        present(g.sync == 1 ? 1 : 0);
        if (g.Delay1 > 0)
            pl::Delay(g.Delay1);
        pl::Cls();
    }
}

} // namespace game
