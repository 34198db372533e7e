// The current cell's enemy shot against every solid tile of the room. A shot whose box meets a
// solid tile is put at that tile's impact point and starts its impact; plane-2 blocks,
// platforms, bridges, invisible boxes and objects let enemy shots through.
#include "game/cells/cell_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/game.h"

namespace game {

void enemy_shot_against_walls(Game& g)
{
    // The flyer's bomb (picture 2) keeps its x and stops 35 px above the tile it lands on.
    if (g.i8g == 2) {
        for (int c = 1; c <= 14; ++c)
            g.aa[c] = 0;
        g.npxd = g.i8;
        g.npyd = -35;
    } else {
        for (int c = 1; c <= 14; ++c)
            g.aa[c] = g.a[c];
    }
    for (int r = 1; r <= 9; ++r)
        g.bb[r] = g.b[r];

    // Every tile in cell order; a shot moved onto a later solid tile is placed again there.
    for (int r = 1; r <= rooms::kRows; ++r)
        for (int c = 1; c <= rooms::kColumns; ++c) {
            if (g.i8 + g.npcx2 > g.a[c] && g.i8 + g.npcx1 < g.a[c + 1] && g.i8b + g.npcy2 > g.b[r]
                && g.i8b + g.npcy1 < g.b[r + 1] && kinds::solid(g.cells[rooms::cellIndex(r, c)].f)) {
                g.i8 = g.aa[c] + g.npxd;
                g.i8b = g.bb[r] + g.npyd;
                if (g.i8f > 0)
                    g.i8f = -3;
            }
        }
}

} // namespace game
