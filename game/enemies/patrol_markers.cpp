// Where a walker or flyer turns. Paths are not stored with the object: the room's designer puts
// patrol markers into plane 4 of the cells where the path ends. Here the cell's object looks for
// a marker at its position and, when it finds one, takes the picture of its new direction and
// is put one step beyond the end of its path: the walker rules later in the turn step it back
// by that one step, so it ends the turn exactly at the end of its path.
#include "game/enemies/enemy_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/game.h"

namespace game {

namespace {

    // Direction class of a walker picture: its family number walking left, the negative walking
    // right, 0 for anything else; and the picture it takes when it turns.
    void classify(Game& g)
    {
        g.move_monster = 0;
        const int32_t v = g.i7;
        if (kinds::walker1_facing_left(v)) {
            g.move_monster = 1;
            g.mmf = 24;
        } else if (kinds::walker1_facing_right(v)) {
            g.move_monster = -1;
            g.mmf = 12;
        } else if (kinds::walker2_facing_right(v)) {
            g.move_monster = -2;
            g.mmf = 59;
        } else if (kinds::walker2_facing_left(v)) {
            g.move_monster = 2;
            g.mmf = 55;
        } else if (kinds::walker3_facing_left(v)) {
            g.move_monster = 3;
            g.mmf = 123;
        } else if (kinds::walker3_facing_right(v)) {
            g.move_monster = -3;
            g.mmf = 119;
        }
    }

    // The object's left edge in the room; every test reads it afresh, so a turn made at one
    // marker moves the window for the markers after it.
    int32_t object_x(const Game& g) { return g.i2 + g.i6; }
    void place_object(Game& g, int32_t x) { g.i6 = x - g.i2; }

    // A half-cell marker (or the two-way marker, which acts like one) at column edge A.
    void half_cell_marker(Game& g, int32_t marker, int32_t left_end, int32_t right_end, int32_t a, int32_t step)
    {
        const int32_t x = object_x(g);
        if (g.move_monster > 0 && marker == left_end && a - 48 <= x && x <= a - 24) {
            g.i7 = g.mmf;
            place_object(g, a - 24 - step);
        } else if (g.move_monster < 0 && marker == right_end && a + 24 <= x && x <= a + 48) {
            g.i7 = g.mmf;
            place_object(g, a + 24 + step);
        }
    }

    // The only cells where the two-way marker turns walkers, in the order they are tested.
    constexpr int kTwoWayCells[] = { 49, 72, 58, 83, 61, 48, 23, 32 };

} // namespace

void patrol_markers(Game& g)
{
    classify(g);

    const int32_t step = 2 * g.i6b;
    const bool pausing = g.i8c >= 1000;
    // Only the cells of the current row can hold a marker for this object (the same-row test),
    // so the row's 13 cells are tested in ascending order.
    const int row = g.i / rooms::kCellSize + 1;
    auto marker_of = [&](int column) { return g.cells[rooms::cellIndex(row, column)].f5; };

    // Full-cell markers: the walker turns with its left edge on the marker cell's.
    for (int column = 1; column <= rooms::kColumns; ++column) {
        const int32_t a = g.a[column];
        const int32_t m = marker_of(column);
        const int32_t x = object_x(g);
        if (g.move_monster > 0 && m == g.ww6 && a - 24 <= x && x <= a) {
            g.i7 = g.mmf;
            place_object(g, a - step);
        } else if (g.move_monster < 0 && m == g.ww7 && a <= x && x <= a + 24) {
            g.i7 = g.mmf;
            place_object(g, a + step);
        }
    }

    // Half-cell markers: half a cell further out; a pausing walker keeps its direction.
    if (!pausing) {
        for (int column = 1; column <= rooms::kColumns; ++column)
            half_cell_marker(g, marker_of(column), g.ww6b, g.ww7b, g.a[column], step);
    }

    // Flyer path ends: at the same offsets from a column edge as its turns at the room's edges,
    // met only when its position lands on them exactly.
    for (int column = 1; column <= rooms::kColumns; ++column) {
        const int32_t a = g.a[column];
        const int32_t m = marker_of(column);
        const int32_t x = object_x(g);
        if (kinds::flyer_moving_right(g.i7) && m == g.ww7 && x == a + 8) {
            g.i7 = 28;
            place_object(g, a + 8 + step);
        } else if (kinds::flyer_moving_left(g.i7) && m == g.ww6 && x == a - 2) {
            g.i7 = 27;
            place_object(g, a - 2 - step);
        }
    }

    // Two-way markers, either direction, only in their few cells.
    if (!pausing) {
        for (const int c : kTwoWayCells) {
            if (rooms::cellRow(c) != row)
                continue;
            const int32_t m = g.cells[c].f5;
            if (kinds::patrol_marker_turn(m))
                half_cell_marker(g, m, m, m, g.a[rooms::cellColumn(c)], step);
        }
    }
}

} // namespace game
