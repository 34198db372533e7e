// The editor's pointer: the pixel-exact hit test of its tip against a cell, the painting of the
// brushes and the keys that step the four cell parameters.
#include "game/roomeditor/roomeditor_rules.h"
#include "game/base/keys.h"
#include "game/state/game.h"

namespace game {

namespace {
    constexpr int kPointerTip = 6; // the hit shape, never drawn
    constexpr int kCellShape = 12; // stands for a whole cell in the strips of planes 2 to 4

    Cell& cell(Game& g, int k) { return g.cells[static_cast<size_t>(k)]; }
}

bool pointer_hits_cell(const Game& g, int k, pl::Image strip, int frame)
{
    const int x = static_cast<int>(static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))]) * g.zoom);
    const int y = static_cast<int>(static_cast<float>(g.b[static_cast<size_t>(rooms::cellRow(k))]) * g.zoom2);
    return pl::ImagesCollide(g.ukazka, static_cast<float>(pl::MouseX()), static_cast<float>(pl::MouseY()), kPointerTip,
        strip, static_cast<float>(x), static_cast<float>(y), frame);
}

void paint_cells(Game& g)
{
    // Plane 1 is hit where its own tile is opaque; the other planes anywhere on the cell.
    if (pl::MouseDown(1) == 1)
        for (int k = 1; k <= rooms::kCells; ++k)
            if (pointer_hits_cell(g, k, g.tab, cell(g, k).f))
                cell(g, k).f = g.tabf;
    if (pl::MouseDown(2) == 1)
        for (int k = 1; k <= rooms::kCells; ++k)
            if (pointer_hits_cell(g, k, g.tab3, kCellShape))
                cell(g, k).f3 = g.tabf3;
    if (pl::MouseDown(3) == 1)
        for (int k = 1; k <= rooms::kCells; ++k)
            if (pointer_hits_cell(g, k, g.tab4, kCellShape))
                cell(g, k).f4 = g.tabf4;
    if (pl::KeyDown(editor_keys::R) == 1)
        for (int k = 1; k <= rooms::kCells; ++k)
            if (pointer_hits_cell(g, k, g.tab5, kCellShape))
                cell(g, k).f5 = g.tabf5;
}

void value_keys(Game& g)
{
    // Every key finds its cells as plane 2 paints them: a whole cell per cell.
    auto at_pointer = [&g](int k) { return pointer_hits_cell(g, k, g.tab3, kCellShape); };

    const int32_t tt = keys::held(keys::LeftCtrl) ? -1 : 1;
    if (keys::once(keys::LeftShift))
        for (int k = 1; k <= rooms::kCells; ++k)
            if (at_pointer(k))
                cell(g, k).t_y1 += tt;
    // A teleporter's arrival height runs through the rows' heights and wraps above the room.
    if (keys::once(editor_keys::Z))
        for (int k = 1; k <= rooms::kCells; ++k)
            if (at_pointer(k)) {
                cell(g, k).t_y2 += 48;
                if (cell(g, k).t_y2 > 384)
                    cell(g, k).t_y2 = -48;
            }
    const int32_t tt2 = keys::held(keys::LeftCtrl) ? -1 : 1;
    if (keys::once(editor_keys::E))
        for (int k = 1; k <= rooms::kCells; ++k)
            if (at_pointer(k))
                cell(g, k).xs += tt2;
    const int32_t tt3 = keys::held(keys::LeftCtrl) ? -1 : 1;
    if (keys::once(editor_keys::X))
        for (int k = 1; k <= rooms::kCells; ++k)
            if (at_pointer(k))
                cell(g, k).f4_time2 += tt3;
}

} // namespace game
