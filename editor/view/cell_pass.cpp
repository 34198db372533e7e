// The editor's cell pass: every cell of the room in cell order is gathered into the working copy,
// edited (the left button paints the brush of the chosen plane, the wheel and the minus and
// equals keys, or the keypad's - and +, step the edited parameter) and written back. The pointed
// cell is recorded in every view, for the info fields and the pointer square.
#include "editor/view/view_steps.h"

namespace editor {

using namespace pl::gui;

int32_t step_down(int tx_mode, int32_t value)
{
    if (tx_mode != 1)
        return value - 1;
    value -= 48;
    return value < -48 ? 240 : value;
}

int32_t step_up(int tx_mode, int32_t value)
{
    if (tx_mode != 1)
        return value + 1;
    value += 48;
    return value > 240 ? -48 : value;
}

namespace {
    // Strictly inside: a cell's first column and first row of pixels belong to no cell.
    bool pointer_inside(const Editor& e)
    {
        const int x = pl::MouseX();
        const int y = pl::MouseY();
        return x > e.i2 && x < e.i2 + 48 && y > e.i && y < e.i + 48;
    }

    // The minus and equals keys, or the keypad's - and +.
    bool stepping_down_key_held() { return pl::KeyDown(KEY_MINUS) == 1 || pl::KeyDown(KEY_KEYPAD_MINUS) == 1; }
    bool stepping_up_key_held() { return pl::KeyDown(KEY_EQUALS) == 1 || pl::KeyDown(KEY_KEYPAD_PLUS) == 1; }

    int32_t* edited_parameter(Editor& e)
    {
        switch (e.tx_mode) {
        case 0:
            return &e.w.i4c;
        case 1:
            return &e.w.i4d;
        case 2:
            return &e.w.i6b;
        case 3:
            return &e.w.i7b;
        default:
            return nullptr;
        }
    }

    void paint(Editor& e)
    {
        switch (e.m_mode) {
        case 0:
            e.w.i3 = e.tabf;
            break;
        case 1:
            e.w.i4 = e.tabf3;
            break;
        case 2:
            e.w.i7 = e.tabf4;
            break;
        case 3:
            e.w.i5b = e.tabf5;
            break;
        default:
            break;
        }
    }
} // namespace

void editing_step(Editor& e)
{
    if (e.ed_mode == 0) {
        // Presses made while painting the room are not a palette's pick when one opens.
        pl::MouseHit(MOUSE_LEFT);
        if (e.pick_release == 0 && pl::MouseDown(MOUSE_LEFT) == 1 && pointer_inside(e)) {
            paint(e);
            e.save = 1;
        }
        const bool wheel = EventID() == EVENT_MOUSEWHEEL;
        const int notches = EventData();
        int32_t* param = edited_parameter(e);
        if (pointer_inside(e) && ((wheel && notches == 1) || stepping_down_key_held())) {
            if (param)
                *param = step_down(e.tx_mode, *param);
            e.save = 1;
        }
        if (pointer_inside(e) && ((wheel && notches == -1) || stepping_up_key_held())) {
            if (param)
                *param = step_up(e.tx_mode, *param);
            e.save = 1;
        }
    }
    if (pointer_inside(e)) {
        e.i2_0 = e.i2;
        e.i_0 = e.i;
        e.i4c_0 = e.w.i4c;
        e.i4d_0 = e.w.i4d;
        e.i6b_0 = e.w.i6b;
        e.i7b_0 = e.w.i7b;
    }
}

void cell_pass(Editor& e)
{
    if (e.pick_release == 1 && pl::MouseDown(MOUSE_LEFT) == 0)
        e.pick_release = 0;
    for (int c = 1; c <= rooms::kColumns; ++c)
        e.a[c] = 48 * (c - 1);
    for (int row = 1; row <= rooms::kRows; ++row)
        e.b[row] = 48 * (row - 1);
    const int32_t last_row = e.b[8];
    for (e.i = e.b[1]; e.i <= last_row; e.i += 48) {
        const int32_t last_column = e.a[13];
        for (e.i2 = e.a[1]; e.i2 <= last_column; e.i2 += 48) {
            const int k = (e.i / 48) * 13 + e.i2 / 48 + 1;
            rooms::gatherCell(e.cells, k, e.w);
            editing_step(e);
            rooms::writeBackEditedCell(e.cells, k, e.w);
        }
    }
}

} // namespace editor
