// Screens and small pictures: title, next level, loading, quit prompts, the heads-up display,
// the darkness pictures, the editors' pointer, grid and toolbar.
#include "art.h"

#include <cmath>

namespace art {

namespace {

    void skyline(cairo_t* cr, int w, int h, Rgb top, Rgb bottom, uint32_t seed, double ground)
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        Rand r(seed);
        for (int i = 0; i < 90; ++i)
            circle(cr, r.range(0, w), r.range(0, h * 0.6), r.range(0.4, 1.4), pal::white, r.range(0.3, 0.9));
        // Far ridge, near ridge with towers of the bunker.
        for (int layer = 0; layer < 2; ++layer) {
            Rgb c = layer ? hex(0x0c0a14) : hex(0x1c1830);
            setRgb(cr, c);
            double base = ground - (1 - layer) * 40;
            cairo_move_to(cr, 0, h);
            for (int x = 0; x <= w; x += 24)
                cairo_line_to(cr, x, base - r.range(0, 40 + layer * 10));
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        for (int i = 0; i < 6; ++i) {
            double x = r.range(20, w - 60), tw = r.range(16, 36), th = r.range(40, 120);
            rect(cr, x, ground - th, tw, th + 20, hex(0x08070e));
            for (int k = 0; k < 4; ++k)
                rect(cr, x + 4 + (k % 2) * (tw - 12), ground - th + 10 + k * 14, 4, 4, pal::spark, 0.8);
        }
    }

} // namespace

void drawTitle(Sheet& s, int which)
{
    cairo_t* cr = s.begin(0);
    int w = s.frameW(), h = s.frameH();
    if (which == 1)
        skyline(cr, w, h, hex(0x0a0c2a), hex(0x3a1a4a), 11, h - 40);
    else if (which == 2)
        skyline(cr, w, h, hex(0x200a1a), hex(0x8a3a2a), 12, h - 40);
    else {
        // The logo over both backdrops; the menu is drawn by the game below it.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 40, 0, 130);
        cairo_pattern_add_color_stop_rgb(p, 0, pal::uiLight.r, pal::uiLight.g, pal::uiLight.b);
        cairo_pattern_add_color_stop_rgb(p, 1, pal::ui.r, pal::ui.g, pal::ui.b);
        cairo_new_path(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 92);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "QUORVIN", &e);
        cairo_move_to(cr, w / 2.0 - e.width / 2 - e.x_bearing, 130);
        cairo_text_path(cr, "QUORVIN");
        setRgb(cr, pal::ink);
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        line(cr, 120, 150, w - 120, 150, pal::uiLight, 3);
        text(cr, "a platform adventure", w / 2.0, 168, 16, pal::white, false, 0.85);
    }
    s.end();
}

void drawNextLevel(Sheet& s)
{
    cairo_t* cr = s.begin(0);
    int w = s.frameW(), h = s.frameH();
    skyline(cr, w, h, hex(0x06162a), hex(0x1a4a5a), 21, h - 30);
    outlinedText(cr, "LEVEL COMPLETE", w / 2.0, 130, 54, pal::gold, pal::ink, 4);
    outlinedText(cr, "press SPACE for the next level", w / 2.0, 210, 24, pal::white, pal::ink, 3);
    outlinedText(cr, "ESC - quit", w / 2.0, 250, 16, pal::uiLight, pal::ink, 2);
    s.end();
}

void drawPromptTile(Sheet& s)
{
    // A dark see-through mesh tiled over the screen behind a quit prompt.
    cairo_t* cr = s.begin(0);
    rect(cr, 0, 0, s.frameW(), s.frameH(), hex(0x000000), 0.55);
    for (int i = 0; i < s.frameW(); i += 8) {
        line(cr, i + 0.5, 0, i + 0.5, s.frameH(), pal::ui, 0.8, 0.5);
        line(cr, 0, i + 0.5, s.frameW(), i + 0.5, pal::ui, 0.8, 0.5);
    }
    s.end();
}

void drawQuitPrompt(Sheet& s, bool playScreen)
{
    cairo_t* cr = s.begin(0);
    int w = s.frameW(), h = s.frameH();
    box(cr, 1, 1, w - 2, h - 2, hex(0x0c1a30), 8, 3);
    setRgb(cr, pal::uiLight);
    cairo_set_line_width(cr, 1);
    roundRect(cr, 6, 6, w - 12, h - 12, 6);
    cairo_stroke(cr);
    if (playScreen) {
        outlinedText(cr, "QUIT THE GAME?", w / 2.0, 26, 22, pal::white, pal::ink, 2);
        outlinedText(cr, "N - play on     Y - title screen     ESC - exit", w / 2.0, 60, 15, pal::uiLight, pal::ink, 2);
    } else {
        outlinedText(cr, "EXIT THE GAME?", w / 2.0, 26, 22, pal::white, pal::ink, 2);
        outlinedText(cr, "Y - yes          N - no", w / 2.0, 60, 17, pal::uiLight, pal::ink, 2);
    }
    s.end();
}

void drawLoadBar(Sheet& s)
{
    cairo_t* cr = s.begin(0);
    int w = s.frameW(), h = s.frameH();
    rect(cr, 0, 0, w, h, hex(0x06080e));
    line(cr, 0, 1, w, 1, pal::ui, 2);
    outlinedText(cr, "LOADING", 90, h / 2.0, 20, pal::uiLight, pal::ink, 2);
    for (int i = 0; i < 16; ++i)
        box(cr, 180 + i * 20, 12, 16, h - 24, mix(pal::ui, pal::uiLight, i / 15.0), 2, 1);
    s.end();
}

void drawLoadLamp(Sheet& s)
{
    cairo_t* cr = s.begin(0);
    int w = s.frameW(), h = s.frameH();
    box(cr, 2, 4, w - 4, h - 8, hex(0x101820), 5);
    glow(cr, 20, h / 2.0, 14, pal::energy, 0.8);
    ball(cr, 20, h / 2.0, 7, pal::energy);
    text(cr, "DISK", 60, h / 2.0, 14, pal::energy);
    s.end();
}

void drawSavedFlash(Sheet& s)
{
    cairo_t* cr = s.begin(0);
    int w = s.frameW(), h = s.frameH();
    box(cr, 1, 1, w - 2, h - 2, hex(0x0c2a18), 6, 2);
    outlinedText(cr, "GAME SAVED", w / 2.0, h / 2.0, 18, pal::energy, pal::ink, 2);
    s.end();
}

void drawSolid(Sheet& s, Rgb c)
{
    cairo_t* cr = s.begin(0);
    rect(cr, 0, 0, s.frameW(), s.frameH(), c);
    s.end();
}

void drawCheckpointMarker(Sheet& s)
{
    // Drawn over the checkpoint cell of the respawn room: a glowing ring on the floor.
    cairo_t* cr = s.begin(0);
    glow(cr, 24, 40, 22, pal::energy, 0.45);
    cairo_save(cr);
    cairo_translate(cr, 24, 42);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
    cairo_restore(cr);
    setRgb(cr, pal::energy);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    setRgb(cr, pal::energy, 0.9);
    cairo_move_to(cr, 24, 10);
    cairo_line_to(cr, 31, 20);
    cairo_line_to(cr, 27, 20);
    cairo_line_to(cr, 27, 30);
    cairo_line_to(cr, 21, 30);
    cairo_line_to(cr, 21, 20);
    cairo_line_to(cr, 17, 20);
    cairo_close_path(cr);
    cairo_fill(cr);
    s.end();
}

void drawGauge(Sheet& s)
{
    // Six lamp sockets of 16 px, the first one pixel in: lamps are drawn at x 1, 17, ... 81.
    cairo_t* cr = s.begin(0);
    box(cr, 0, 0, s.frameW(), s.frameH(), hex(0x1a2230), 3, 1.5);
    for (int i = 0; i < 6; ++i)
        circle(cr, 1 + i * 16 + 8, s.frameH() / 2.0, 5, hex(0x05070a));
    s.end();
}

void drawLamp(Sheet& s, Rgb c)
{
    cairo_t* cr = s.begin(0);
    glow(cr, 8, s.frameH() / 2.0, 8, c, 0.6);
    ball(cr, 8, s.frameH() / 2.0, 5, c, 1);
    s.end();
}

void drawChipIcon(Sheet& s)
{
    cairo_t* cr = s.begin(0);
    box(cr, 3, 3, 14, 18, pal::gold, 2, 1.2);
    rect(cr, 6, 7, 8, 10, pal::goldDeep);
    for (int i = 0; i < 3; ++i) {
        line(cr, 1, 7 + i * 5, 3, 7 + i * 5, pal::ink, 1.2);
        line(cr, 17, 7 + i * 5, 19, 7 + i * 5, pal::ink, 1.2);
    }
    circle(cr, 10, 12, 2, pal::spark);
    s.end();
}

void drawCursors(Sheet& s)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        if (f == 0 || f == 1) {
            // The drawn pointer: an arrow whose tip is the picture's top-left pixel.
            setRgb(cr, f == 0 ? pal::white : pal::warnYellow);
            cairo_move_to(cr, 1, 1);
            cairo_line_to(cr, 1, 26);
            cairo_line_to(cr, 8, 20);
            cairo_line_to(cr, 13, 31);
            cairo_line_to(cr, 18, 29);
            cairo_line_to(cr, 13, 18);
            cairo_line_to(cr, 22, 18);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            setRgb(cr, pal::ink);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        } else if (f == 6) {
            // The hit shape, never drawn: a 3 by 3 tip at the top left (at the screen modes'
            // scales its pixels always reach two columns and two rows of a cell's picture).
            rect(cr, 0, 0, 3, 3, pal::white);
        } else if (f == 2 || f == 3) {
            line(cr, 20, 4, 20, 36, pal::white, 2);
            line(cr, 4, 20, 36, 20, pal::white, 2);
            circle(cr, 20, 20, 3, f == 2 ? pal::danger : pal::energy);
        } else if (f == 4 || f == 5) {
            box(cr, 4, 4, 32, 32, f == 4 ? pal::ui : pal::danger, 4);
        } else {
            circle(cr, 20, 20, 12, pal::white, 0.9);
        }
        s.end();
    }
}

void drawGridCell(Sheet& s, bool pointerSquare)
{
    cairo_t* cr = s.begin(0);
    if (pointerSquare) {
        setRgb(cr, pal::warnYellow);
        cairo_set_line_width(cr, 2);
        cairo_rectangle(cr, 1, 1, s.frameW() - 2, s.frameH() - 2);
        cairo_stroke(cr);
    } else {
        // Lines on the top and left edges only, so neighbouring cells share one line. Opaque
        // enough to show under masked drawing.
        rect(cr, 0, 0, s.frameW(), 1, hex(0xa0b0c0), 0.8);
        rect(cr, 0, 1, 1, s.frameH() - 1, hex(0xa0b0c0), 0.8);
    }
    s.end();
}

void drawFlake(Sheet& s)
{
    cairo_t* cr = s.begin(0);
    double c = s.frameW() / 2.0;
    for (int i = 0; i < 3; ++i) {
        double a = i * M_PI / 3;
        line(cr, c - std::cos(a) * (c - 1), c - std::sin(a) * (c - 1), c + std::cos(a) * (c - 1),
            c + std::sin(a) * (c - 1), pal::white, 1.2, 0.95);
    }
    circle(cr, c, c, 1.5, pal::white);
    s.end();
}

void drawDarknessDisc(Sheet& s)
{
    // Black with a soft clear disc in the middle; drawn many times at growing scales it leaves
    // a lit circle around the hero: the floor two cells ahead in full light, some light at
    // three, so a hazard is seen before he walks onto it, and the far side of the room dark.
    // The black around the disc is wide, so that the edges of the smaller copies lie beyond
    // the room.
    cairo_t* cr = s.begin(0);
    double w = s.frameW(), h = s.frameH();
    rect(cr, 0, 0, w, h, pal::black);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.20);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    s.end();
}

void drawToolbar(Sheet& s)
{
    // Twelve icons in the order of the editor's tool tips.
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        double c = s.frameW() / 2.0;
        box(cr, 1, 1, s.frameW() - 2, s.frameH() - 2, hex(0xdfe6ee), 3, 1);
        auto arrow = [&](double angle) {
            cairo_save(cr);
            cairo_translate(cr, c, c);
            cairo_rotate(cr, angle);
            setRgb(cr, pal::ui);
            cairo_move_to(cr, 7, 0);
            cairo_line_to(cr, -2, -7);
            cairo_line_to(cr, -2, -3);
            cairo_line_to(cr, -7, -3);
            cairo_line_to(cr, -7, 3);
            cairo_line_to(cr, -2, 3);
            cairo_line_to(cr, -2, 7);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_restore(cr);
        };
        switch (f) {
        case 0: // previous level
            text(cr, "L-", c, c, 10, pal::danger);
            break;
        case 1: // next level
            text(cr, "L+", c, c, 10, pal::energyDeep);
            break;
        case 2:
            arrow(-M_PI / 2);
            break;
        case 3:
            arrow(M_PI / 2);
            break;
        case 4:
            arrow(M_PI);
            break;
        case 5:
            arrow(0);
            break;
        case 6: // grid
            for (int i = 0; i < 4; ++i) {
                line(cr, 5 + i * 4.7, 5, 5 + i * 4.7, 19, pal::steelDark, 1);
                line(cr, 5, 5 + i * 4.7, 19, 5 + i * 4.7, pal::steelDark, 1);
            }
            break;
        case 7: // figures
            text(cr, "12", c, c, 10, pal::ink);
            break;
        case 8: // square
            setRgb(cr, pal::warnYellow);
            cairo_set_line_width(cr, 2);
            cairo_rectangle(cr, 6, 6, 12, 12);
            cairo_stroke(cr);
            break;
        case 9: // go to editor: a pencil
            line(cr, 6, 18, 17, 7, pal::goldDeep, 4);
            line(cr, 5, 19, 7, 17, pal::ink, 2);
            break;
        case 10: // next plane: stacked layers
            for (int i = 0; i < 3; ++i)
                box(cr, 5 + i * 2, 13 - i * 4, 12, 6, mix(pal::ui, pal::uiLight, i / 2.0), 1, 1);
            break;
        default: // XZ
            text(cr, "XZ", c, c, 9, pal::enemy);
            break;
        }
        s.end();
    }
}

} // namespace art
