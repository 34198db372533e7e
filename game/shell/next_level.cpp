// The next-level screen after a level exit (but the last of an episode): its music and
// picture until Space starts the next level, with a quit prompt on ESC.
#include "game/base/keys.h"
#include "game/shell/prompt.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

namespace game {

Screen next_level_screen(Game& g)
{
    for (;;) {
        if (g.next_level_music < 2) {
            g.next_level_music += 1;
            if (g.next_level_music == 1 && g.sound == 1)
                g.channel2 = pl::PlaySound(g.sounds[25]);
        }
        g.intro_time += 1;
        pl::DrawImage(g.quorvin3, 0, 0);
        if (g.intro_time > 1000)
            g.intro_time = 0;

        if (keys::once(keys::Space)) {
            if (g.sound == 1)
                pl::StopChannel(g.channel2);
            // Whatever the sound switch, the next next-level screen starts its music again.
            g.next_level_music = 0;
            start_point(g);
            return Screen::Loading;
        }
        // While the prompt is open a new ESC press is left for it, and closes it.
        if (g.quit2 == 0 && keys::any(keys::Escape))
            g.quit2 = 1;
        title_quit_prompt(g, PromptOf::NextLevel);

        present(-1);
        pl::Cls();
    }
}

} // namespace game
