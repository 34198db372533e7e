// The four tile palettes: the frames of a plane's strip laid out in 25 by 17 palette cells, of
// which the canvas shows 13 by 8. Holding the left button on a palette cell picks its frame as
// the plane's brush and returns to the room view. Palettes 1 to 3 scroll by the arrow keys and
// by resting the pointer in an edge band; palette 4 stays put. The button that picked paints
// nothing until it has been let go.
#include "editor/view/view_steps.h"

namespace editor {

using namespace pl::gui;

namespace {
    constexpr int kPaletteColumns = 25, kPaletteRows = 17;
    constexpr int kRightBound = -576, kBottomBound = -384;

    struct Palette {
        pl::Image strip;
        int32_t last_frame;
        int32_t* brush;
        int32_t* slide_x; // null for palette 4
        int32_t* slide_y;
    };

    Palette palette(Editor& e, int n)
    {
        switch (n) {
        case 1:
            return { e.tab, 383, &e.tabf, &e.slide_x, &e.slide_y };
        case 2:
            return { e.tab3, 383, &e.tabf3, &e.slide2_x, &e.slide2_y };
        case 3:
            return { e.tab4, 383, &e.tabf4, &e.slide3_x, &e.slide3_y };
        default:
            return { e.tab5, 63, &e.tabf5, nullptr, nullptr };
        }
    }

    void arrow_keys(int32_t& sx, int32_t& sy)
    {
        if (pl::KeyHit(KEY_RIGHT) == 1) {
            sx -= 48;
            if (sx < kRightBound)
                sx = kRightBound;
        }
        if (pl::KeyHit(KEY_LEFT) == 1) {
            sx += 48;
            if (sx > 0)
                sx = 0;
        }
        if (pl::KeyHit(KEY_DOWN) == 1) {
            sy -= 48;
            if (sy < kBottomBound)
                sy = kBottomBound;
        }
        if (pl::KeyHit(KEY_UP) == 1) {
            sy += 48;
            if (sy > 0)
                sy = 0;
        }
    }

    void edge_scroll(Editor& e, int32_t& sx, int32_t& sy)
    {
        if (pl::MouseX() > 596 && sx > kRightBound) {
            sx -= 48;
            e.end_event = 1;
        }
        if (pl::MouseX() < 16 && sx < 0) {
            sx += 48;
            e.end_event = 1;
        }
        if (pl::MouseY() > 368 && sy > kBottomBound) {
            sy -= 48;
            e.end_event = 1;
        }
        if (pl::MouseY() < 16 && sy < 0) {
            sy += 48;
            e.end_event = 1;
        }
    }
} // namespace

void tile_palette(Editor& e)
{
    const int n = e.ed_mode;
    const Palette p = palette(e, n);
    pl::Cls();
    // A press seen since the last pass picks as a held button does: a quick click, pressed and
    // let go between two passes, is never seen held.
    const bool pressed = pl::MouseHit(MOUSE_LEFT) > 0;
    e.k3 = 0;
    for (e.k2 = 0; e.k2 < kPaletteRows; ++e.k2) {
        for (e.k = 0; e.k < kPaletteColumns; ++e.k) {
            const int32_t x = static_cast<int32_t>(e.k * 48 * e.zoom) + (p.slide_x ? *p.slide_x : 0);
            const int32_t y = static_cast<int32_t>(e.k2 * 48 * e.zoom2) + (p.slide_y ? *p.slide_y : 0);
            pl::DrawImage(p.strip, x, y, e.k3);
            if (e.setka == 1)
                pl::DrawImage(e.r, x, y, 0);
            // The button that picked acts as if let go until it is seen up: it picks no other
            // palette cell, in this drawing or in a palette opened while it is still held.
            if (pl::MouseDown(MOUSE_LEFT) == 0 && !pressed) {
                e.pick_release = 0;
            } else if (e.pick_release == 0) {
                const int mx = pl::MouseX();
                const int my = pl::MouseY();
                if (mx > x && mx < x + 48 && my > y && my < y + 48) {
                    *p.brush = e.k3;
                    e.ed_mode = 0;
                    e.m_mode = n - 1;
                    e.pick_release = 1;
                }
            }
            ++e.k3;
            if (e.k3 > p.last_frame)
                e.k3 = p.last_frame;
        }
    }
    e.k3 = 0;
}

bool scroll_step(Editor& e)
{
    const bool mouse_move = EventID() == EVENT_MOUSEMOVE;
    int32_t* sx = nullptr;
    int32_t* sy = nullptr;
    if (e.ed_mode == 1) {
        sx = &e.slide_x;
        sy = &e.slide_y;
    } else if ((e.ed_mode == 2 || e.ed_mode == 3) && mouse_move) {
        // Palettes 2 and 3 read their arrow keys only in a pass started by a mouse move.
        sx = e.ed_mode == 2 ? &e.slide2_x : &e.slide3_x;
        sy = e.ed_mode == 2 ? &e.slide2_y : &e.slide3_y;
    }
    if (!sx)
        return false;
    arrow_keys(*sx, *sy);
    if (mouse_move)
        edge_scroll(e, *sx, *sy);
    if (e.end_event == 1) {
        e.end_event = 0;
        return true;
    }
    return false;
}

} // namespace editor
