// The cell pass: once a frame every cell of the room takes one turn, in cell order. A turn
// copies the cell into the working copy, runs the rule groups on it in a fixed order and stores
// it back, so a rule that looks at another cell sees this frame's values for the cells already
// visited and last frame's for the rest.
#include "common/cell_gather.h"
#include "game/cells/cell_rules.h"
#include "game/cells/cell_steps.h"
#include "game/enemies/enemy_rules.h"
#include "game/state/game.h"

namespace game {

void assign_cell_pass_constants(Game& g)
{
    for (int c = 1; c <= 14; ++c)
        g.a[c] = 48 * (c - 1); // a[14] = 624: the room's right edge
    for (int r = 1; r <= 9; ++r)
        g.b[r] = 48 * (r - 1); // b[9] = 384: the room's bottom edge
    g.cc = 128;
    g.ww = 128;
    g.ww1 = 128;
    g.ww2 = 248;
    g.ww3 = 256;
    g.cc2 = 256;
    g.cc2b = 290;
    g.cc3 = 9;
    g.exit_frame = 150;
    g.exit_frame2 = 4;
    g.cl = 32;
    g.cr = 32;
    g.cu = 48;
    g.stupen1 = 219;
    g.stupen2 = 220;
    g.most3a = 223;
    g.most3c = 224;
    g.pr_stena = 225;
    g.ww6 = 1;
    g.ww7 = 2;
    g.ww6b = 3;
    g.ww7b = 4;
    for (int n = 1; n <= 8; ++n)
        g.mig[n] = n;
    for (int n = 9; n <= 12; ++n)
        g.mig[n] = 243 + n; // 252 .. 255
    for (int n = 0; n <= 4; ++n)
        g.mt[n] = 5 * n;
    g.domofon1 = 216;
    g.domofon2 = 217;
    g.teleport3a = 221;
    g.teleport3b = 222;
    g.energy3a = 209;
    g.energy3b = 210;
    g.mm[1] = 13;
    g.mm[2] = 1;
    g.mm[3] = 26;
    g.mm[4] = 14;
    g.nps = 16;
    g.sps = 20;
    g.zps = 20;
    g.zps2 = 36;
    g.npxb = 35;
    g.npxc = 35;
    g.pp2 = 29;
    g.pp3 = 30;
    g.pp4 = 31;
}

void cell_pass(Game& g)
{
    assign_cell_pass_constants(g);
    // Rows top to bottom, columns left to right; the loop runs on its own counters so that the
    // cell numbers stay 1..104 whatever a rule does, and leaves g.i, g.i2 as the walk leaves them.
    for (int row = 1; row <= rooms::kRows; ++row) {
        g.i = g.b[row];
        for (int column = 1; column <= rooms::kColumns; ++column) {
            g.i2 = g.a[column];
            const int k = rooms::cellIndex(row, column);

            rooms::gatherCell(g.cells, k, g);
            shot_boxes_from_pictures(g);
            block_margins_and_object_band(g);
            invisible_box_band(g);
            shots_against_walls(g);
            resolve_pending_hits(g);
            shots_against_blocks_and_objects(g);
            patrol_markers(g);
            shot_pictures_and_animations(g);
            walkers_guns_and_blocks(g);
            emitters_and_vertical_guns(g);
            enemy_shots_and_hazards(g);
            enemy_shot_against_walls(g);
            if (g.hotba == 0)
                hero_against_solid_cells(g, k);
            cell_triggers(g, k);
            rooms::writeBackCell(g.cells, k, g);
        }
        g.i2 = g.a[rooms::kColumns] + rooms::kCellSize;
    }
    g.i = g.b[rooms::kRows] + rooms::kCellSize;
}

} // namespace game
