// The drawing step: a fresh clear, the room view (the four planes of the room, all stacked or one
// alone) or the open tile palette, then the grid overlay, the value overlay and the pointer
// square with the pointed cell's four parameters, the edited one in white and the rest in red.
#include "editor/view/view_steps.h"

#include "common/value_text.h"

namespace editor {

void room_view(Editor& e)
{
    pl::Cls();
    if (e.ed_mode != 0)
        return;
    const pl::Image strips[5] = { 0, e.tab, e.tab3, e.tab4, e.tab5 };
    for (int plane = 1; plane <= 4; ++plane) {
        if (e.ed_mode2 != 0 && e.ed_mode2 != plane)
            continue;
        for (int k = 1; k <= rooms::kCells; ++k) {
            const rooms::Cell& cell = e.cells[k];
            const int32_t x = e.a[rooms::cellColumn(k)];
            const int32_t y = e.b[rooms::cellRow(k)];
            // A value that names no frame of the strip draws nothing; the value itself stays.
            switch (plane) {
            case 1:
                pl::DrawImage(strips[1], x * e.zoom, y * e.zoom2, cell.f);
                break;
            case 2:
                pl::DrawImage(strips[2], x * e.zoom, y * e.zoom2, cell.f3);
                break;
            case 3:
                pl::DrawImage(strips[3], (x + cell.x) * e.zoom, y * e.zoom2, cell.f4);
                break;
            default:
                pl::DrawImage(strips[4], x * e.zoom, y * e.zoom2, cell.f5);
                break;
            }
        }
    }
}

void overlays(Editor& e)
{
    // Grid and value numbers go column by column, top to bottom within a column.
    if (e.setka == 1)
        for (int c = 1; c <= rooms::kColumns; ++c)
            for (int row = 1; row <= rooms::kRows; ++row)
                pl::DrawImage(e.r, e.a[c] * e.zoom, e.b[row] * e.zoom2, 0);
    if (e.teleport_cifri == 1) {
        for (int run = 0; run < 4; ++run)
            for (int c = 1; c <= rooms::kColumns; ++c)
                for (int row = 1; row <= rooms::kRows; ++row) {
                    const rooms::Cell& cell = e.cells[rooms::cellIndex(row, c)];
                    const int32_t values[4] = { cell.t_y1, cell.t_y2, cell.xs, cell.f4_time2 };
                    pl::DrawText(vtext::to_text(values[run]), e.a[c] * e.zoom, (e.b[row] + run * 10) * e.zoom2);
                }
    }
    if (e.kwadrat == 0) {
        pl::DrawImage(e.r2, e.i2_0, e.i_0, 0);
        if (e.ed_mode == 0) {
            const int32_t values[4] = { e.i4c_0, e.i4d_0, e.i6b_0, e.i7b_0 };
            for (int line = 0; line < 4; ++line) {
                pl::SetColor(255, 0, 0);
                if (e.tx_mode == line)
                    pl::SetColor(255, 255, 255);
                pl::DrawText(vtext::to_text(values[line]), e.i2_0, e.i_0 + line * 10);
            }
            pl::SetColor(255, 255, 255);
        }
    }
}

void drawing_step(Editor& e)
{
    room_view(e);
    if (e.ed_mode >= 1 && e.ed_mode <= 4)
        tile_palette(e);
    overlays(e);
}

} // namespace editor
