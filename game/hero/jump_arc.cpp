// The jump step: remembers where the hero stood before this frame's move and carries an
// airborne hero one phase along the jump arc.
#include "game/hero/hero_rules.h"
#include "game/hero/hero_tables.h"
#include "game/state/game.h"

namespace game {

void jump_step(Game& g)
{
    if (g.death != 0) // a dying hero stays where he was hit, even in mid-air
        return;
    g.xpos2 = g.xpos;
    g.ypos2 = g.ypos;
    if (g.pr_time == 1)
        hero::play_sound(g, 24, g.channel);
    if (g.pr_time >= 1 && g.pr_time <= hero::kLastPhase) {
        const hero::ArcRow& row = hero::kJumpArc[g.pr_time];
        g.xpos2 = g.xpos;
        g.ypos2 = g.ypos;
        g.ypos += row.dy;
        if (row.sets_sin2)
            g.ypos_sin2 = row.sin2;
        if (row.sideways)
            g.xpos += 8 * g.xpos_prijok;
        if (g.playerRazworot == 1)
            g.player_sprite = 20;
        if (g.playerRazworot == 2)
            g.player_sprite = 10;
    }
    // The terminal fall: turned back so that the hero step's advance brings it to 32 again.
    if (g.pr_time == hero::kLastPhase)
        g.pr_time = hero::kLastPhase - 1;
    // A wall stops the sideways move for one frame only while the jump still rises (to phase 8).
    if (g.pr_time >= 1 && g.pr_time <= 8 && g.xpos_prijok != g.xpos_prijok2)
        g.xpos_prijok = g.xpos_prijok2;
    g.prawka_padeniya = 0; // a fall start's extra run of this step is over
}

} // namespace game
