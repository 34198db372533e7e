// Gather and write-back of one cell's working copy.
#include "common/cell_gather.h"

namespace rooms {

// Reads cells[k] once and copies its fields into the working copy; k is not range-checked here.
void gatherCell(const CellRecord& cells, int k, WorkingCopy& w)
{
    const Cell& c = cells[k];
    w.i3 = c.f;
    w.i4 = c.f3;
    w.i4a = c.f3_time;
    // i4b and i7 (below) both start from f4. Only i7 goes back to the record at the end of the
    // turn, so code reading i4b still sees the object as it stood when the turn began, even after
    // i7 has changed.
    w.i4b = c.f4;
    w.i4c = c.t_y1;
    w.i4d = c.t_y2;
    w.i5 = c.zatichka;
    w.i5a = c.zatichka2;
    w.i5b = c.f5;
    w.i6 = c.x;
    w.i6a = c.y;
    w.i6b = c.xs;
    w.i7 = c.f4;
    w.i7b = c.f4_time2;
    w.i8 = c.px;
    w.i8b = c.py;
    w.i8c = c.f4_fire;
    w.i8f = c.px_go;
    w.i8g = c.pf;
    w.i9 = c.poison;
    w.i13 = c.ppx;
    w.i14 = c.snow_x;
    w.i15 = c.snow_y;
    w.i20 = c.zatichka3;
}

// Because f, t_y1 and t_y2 are not stored here, a change to i3, i4c or i4d during a turn does not
// reach the record unless writeBackEditedCell is used.
void writeBackCell(CellRecord& cells, int k, const WorkingCopy& w)
{
    Cell& c = cells[k];
    c.f3 = w.i4;
    c.f3_time = w.i4a;
    c.f4 = w.i7;
    c.f5 = w.i5b;
    c.zatichka = w.i5;
    c.zatichka2 = w.i5a;
    c.zatichka3 = w.i20;
    c.x = w.i6;
    c.y = w.i6a;
    c.xs = w.i6b;
    c.f4_time2 = w.i7b;
    c.px = w.i8;
    c.py = w.i8b;
    c.px_go = w.i8f;
    c.pf = w.i8g;
    c.f4_fire = w.i8c;
    c.poison = w.i9;
    c.ppx = w.i13;
    c.snow_x = w.i14;
    c.snow_y = w.i15;
}

// Runs the game's write-back first and then stores the three fields it leaves out, so the two
// write-backs differ only in f, t_y1 and t_y2.
void writeBackEditedCell(CellRecord& cells, int k, const WorkingCopy& w)
{
    writeBackCell(cells, k, w);
    Cell& c = cells[k];
    c.f = w.i3;
    c.t_y1 = w.i4c;
    c.t_y2 = w.i4d;
}

} // namespace rooms
