// The room of every frame: plane 1 (background), plane 2 (tiles and items), the plane-1
// pictures that cover taken chips and items, and the cells' plane-3 objects with their enemy
// shots in two passes around the checkpoint marker. Draws only; the whole room is drawn anew
// from the cell record each frame, under the drawing state in force (the slide offset as
// origin, the display scale, the colour).
#include "game/render/render_steps.h"
#include "game/render/room_position.h"
#include "game/state/game.h"

namespace game {

namespace {

    // Walkers, flyers and some guns are marked for the second pass by the cell pass, so they
    // are drawn over the checkpoint marker; everything else lies under it.
    constexpr int32_t kFirstPass = 0;
    constexpr int32_t kSecondPass = -10;

    void draw_object_pass(const Game& g, int32_t pass)
    {
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[k];
            if (c.poison != pass)
                continue;
            draw_at_room_position(g, g.tab4, cell_left(g, k) + c.x, cell_top(g, k) + c.y, c.f4);
            // Every cell of the pass draws its shot slot, in use or not: a parked shot sits at
            // 1700, far off the display.
            draw_at_room_position(g, g.nogi_pulya, c.px, c.py, c.pf);
        }
    }

} // namespace

void draw_room(Game& g)
{
    // In trail mode the back buffer is not cleared, so plane 1 goes on faintly over the
    // previous frames; everything after it is drawn at full strength.
    if (g.shleif == 1)
        pl::SetAlpha(0.3f);
    for (int k = 1; k <= rooms::kCells; ++k)
        draw_at_room_position(g, g.tab, cell_left(g, k), cell_top(g, k), g.cells[k].f);
    if (g.shleif == 1)
        pl::SetAlpha(1.0f);

    for (int k = 1; k <= rooms::kCells; ++k)
        draw_at_room_position(g, g.tab3, cell_left(g, k), cell_top(g, k), g.cells[k].f3);

    // A taken chip or item stays in plane 2; the cell's background is drawn over it again.
    for (int k = 1; k <= rooms::kCells; ++k)
        if (g.cells[k].zatichka2 == 1)
            draw_at_room_position(g, g.tab, cell_left(g, k), cell_top(g, k), g.cells[k].f);
    for (int k = 1; k <= rooms::kCells; ++k)
        if (g.cells[k].zatichka == 1)
            draw_at_room_position(g, g.tab, cell_left(g, k), cell_top(g, k), g.cells[k].f);

    draw_object_pass(g, kFirstPass);
    // The marker of the respawn point shows only in the room that holds it.
    if (g.old_level_X == g.level_x && g.old_level_Y == g.level_y)
        draw_at_room_position(g, g.kre, g.xkr, g.ykr + 36, 0);
    draw_object_pass(g, kSecondPass);
}

} // namespace game
