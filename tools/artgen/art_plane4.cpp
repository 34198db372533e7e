// Plane 4: the foreground in front of the hero, the patrol markers the editors show, the timed
// hazard and the status icons.
#include "art.h"

#include <string>

namespace art {

namespace {

    void marker(cairo_t* cr, int f)
    {
        // Patrol markers, seen only in the editors: arrows at the end where a walker turns.
        Rgb c = f == 26 ? pal::warnYellow : f <= 2 ? pal::energy : pal::item;
        rect(cr, 0, 0, 48, 48, c, 0.18);
        setRgb(cr, c);
        cairo_set_line_width(cr, 2);
        cairo_rectangle(cr, 1, 1, 46, 46);
        cairo_stroke(cr);
        const char* label = f == 1 ? "|<" : f == 2 ? ">|" : f == 3 ? "<<" : f == 4 ? ">>" : "<>";
        outlinedText(cr, label, 24, 24, 16, c, pal::ink, 2);
    }

    // A flame tongue from a side nozzle at x = `from`, reaching `reach` px into the cell.
    void flameTongue(cairo_t* cr, double from, double reach, double y, double half)
    {
        const double dir = from < 24 ? 1 : -1, tip = from + dir * reach;
        cairo_pattern_t* p = cairo_pattern_create_linear(from, 0, tip, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, pal::spark.r, pal::spark.g, pal::spark.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.5, pal::flame.r, pal::flame.g, pal::flame.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, pal::hot.r, pal::hot.g, pal::hot.b, 0.8);
        cairo_move_to(cr, from, y - half);
        cairo_curve_to(cr, from + dir * reach * 0.5, y - half * 1.3, from + dir * reach * 0.8, y - half * 0.4, tip, y);
        cairo_curve_to(cr, from + dir * reach * 0.8, y + half * 0.4, from + dir * reach * 0.5, y + half * 1.3, from, y + half);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    void timedHazard(cairo_t* cr, int f)
    {
        // Fire jets from nozzles in both side walls across the cell: 11 is at rest, 12 flares,
        // 13 fills the cell. At rest the nozzles show as what they are: striped steel mouths,
        // red-hot inside, each with its pilot flame burning.
        if (f == 13) {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 48);
            cairo_pattern_add_color_stop_rgba(p, 0, pal::hot.r, pal::hot.g, pal::hot.b, 0.75);
            cairo_pattern_add_color_stop_rgba(p, 0.5, pal::spark.r, pal::spark.g, pal::spark.b, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, pal::hot.r, pal::hot.g, pal::hot.b, 0.75);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 0, 48, 48);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else if (f == 12) {
            glow(cr, 24, 24, 24, pal::flame, 0.45);
            flameTongue(cr, 8, 22, 24, 8);
            flameTongue(cr, 40, 22, 24, 8);
            flameTongue(cr, 8, 12, 18, 3);
            flameTongue(cr, 40, 14, 30, 3);
        } else {
            flameTongue(cr, 8, 7, 24, 3.5);
            flameTongue(cr, 40, 7, 24, 3.5);
        }
        for (double x : { 0.0, 39.0 }) {
            box(cr, x, 13, 9, 22, pal::steelDark, 1);
            stripes(cr, x + 1, 14, 7, 4, pal::warnYellow, pal::ink, 3);
            stripes(cr, x + 1, 30, 7, 4, pal::warnYellow, pal::ink, 3);
            const double mouth = x ? 39.5 : 5.5;
            rect(cr, mouth, 19, 3, 10, pal::ink);
            glow(cr, mouth + 1.5, 24, 6, pal::hot, 0.7);
            rect(cr, mouth + 0.5, 21, 2, 6, pal::hot);
        }
    }

    // The telltale of an unseen block: a faint shimmer of the block's shape, its outline in a
    // broken bright line and a few glints, so the hero can tell that something stands there.
    void unseenBlock(cairo_t* cr)
    {
        rect(cr, 2, 2, 44, 44, hex(0xb8d0e8), 0.16);
        setRgb(cr, hex(0xd8ecff), 0.65);
        cairo_set_line_width(cr, 1.5);
        const double dash[] = { 5, 4 };
        cairo_set_dash(cr, dash, 2, 0);
        cairo_rectangle(cr, 2.75, 2.75, 42.5, 42.5);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        const double glints[][3] = { { 12, 10, 3 }, { 35, 20, 2.5 }, { 20, 36, 2 } };
        for (const auto& g : glints) {
            line(cr, g[0] - g[2], g[1], g[0] + g[2], g[1], pal::white, 1, 0.85);
            line(cr, g[0], g[1] - g[2], g[0], g[1] + g[2], pal::white, 1, 0.85);
        }
    }

    void statusIcon(cairo_t* cr, int f)
    {
        box(cr, 2, 2, 44, 44, hex(0x0f2a48), 6);
        Rgb c = pal::uiLight;
        if (f >= 50 && f <= 58) { // screen mode 0 to 8: a display with its number
            box(cr, 8, 8, 32, 22, hex(0x14466e), 2);
            line(cr, 24, 30, 24, 36, c, 2);
            line(cr, 16, 37, 32, 37, c, 2);
            outlinedText(cr, std::to_string(f - 50), 24, 19, 14, pal::white, pal::ink, 2);
            return;
        }
        bool joystick = f == 59 || f == 61;
        bool on = f == 61 || f == 62;
        if (joystick) {
            box(cr, 12, 30, 24, 10, c, 3);
            line(cr, 24, 30, 20, 12, pal::steelLight, 3);
            ball(cr, 20, 12, 4, pal::danger);
        } else {
            setRgb(cr, c);
            cairo_move_to(cr, 10, 19);
            cairo_line_to(cr, 17, 19);
            cairo_line_to(cr, 26, 11);
            cairo_line_to(cr, 26, 37);
            cairo_line_to(cr, 17, 29);
            cairo_line_to(cr, 10, 29);
            cairo_close_path(cr);
            cairo_fill(cr);
            if (on)
                for (int i = 0; i < 2; ++i) {
                    cairo_arc(cr, 26, 24, 7 + i * 6, -0.7, 0.7);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                }
        }
        if (!on) {
            line(cr, 8, 40, 40, 8, pal::ink, 6);
            line(cr, 8, 40, 40, 8, pal::danger, 3);
        } else
            circle(cr, 38, 38, 4, pal::energy);
    }

    void foreground(cairo_t* cr, int f)
    {
        Rand r(uint32_t(f) * 131u);
        switch (f % 6) {
        case 0: // grass tufts at the bottom
            for (int i = 0; i < 9; ++i) {
                double x = 2 + i * 5.3;
                setRgb(cr, mix(hex(0x2f7a2f), hex(0x7ab040), r.unit()));
                cairo_move_to(cr, x - 2, 48);
                cairo_line_to(cr, x + r.range(-3, 3), 48 - r.range(6, 14));
                cairo_line_to(cr, x + 2, 48);
                cairo_fill(cr);
            }
            break;
        case 1: // hanging vines
            for (int i = 0; i < 3; ++i) {
                double x = 8 + i * 16;
                setRgb(cr, hex(0x3a7a3a));
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, x, 0);
                cairo_curve_to(cr, x + 6, 12, x - 6, 24, x + 2, r.range(20, 40));
                cairo_stroke(cr);
            }
            break;
        case 2: // bars in front
            for (int i = 0; i < 4; ++i)
                box(cr, 4 + i * 12, 0, 4, 48, pal::steelDark, 1);
            break;
        case 3: // foreground pipe
            box(cr, 0, 34, 48, 10, hex(0x5a4a3a), 3);
            break;
        case 4: // mist
            for (int i = 0; i < 4; ++i)
                circle(cr, r.range(8, 40), r.range(28, 44), r.range(8, 14), hex(0xc8d0d8), 0.25);
            break;
        default: // leaves
            for (int i = 0; i < 5; ++i)
                circle(cr, r.range(4, 44), r.range(0, 14), r.range(4, 8), hex(0x2f6a30), 0.95);
            break;
        }
    }

} // namespace

void drawPlan4(Sheet& s, bool editor)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        if (f == 0) {
            // empty
        } else if (f <= 4 || f == 26) {
            if (editor)
                marker(cr, f);
        } else if (f >= 11 && f <= 13) {
            if (editor && f == 12)
                rect(cr, 0, 0, 48, 48, hex(0x301010)); // the editor's hit shape: opaque cell
            timedHazard(cr, f);
        } else if (f >= 50 && f <= 62)
            statusIcon(cr, f);
        else if (f == 10 || f == 16)
            unseenBlock(cr);
        else
            foreground(cr, f);
        s.end();
    }
}

} // namespace art
