// The props: small decorations for the plane-2 and plane-3 frames that carry no rule.
#include "art.h"

#include <cmath>
#include <string>

namespace art {

// Decorations: the same small family of props, varied by frame number, for the frames that
// carry no rule. `plane` 2 props hang on the wall; `plane` 3 props stand on the floor.
void drawProp(cairo_t* cr, int index, int plane)
{
    Rand r(uint32_t(index) * 7919u + uint32_t(plane));
    Rgb tint = mix(hex(0x7a8898), hex(0xa07850), r.unit());
    int kind = int(hash3(uint32_t(index), uint32_t(plane), 5u) % 12u);
    switch (kind) {
    case 0: // crate
        box(cr, 8, 22, 32, 26, hex(0x8a6034), 2);
        line(cr, 8, 35, 40, 35, pal::ink, 1);
        break;
    case 1: // barrel
        box(cr, 12, 16, 24, 32, mix(hex(0x3f6a8a), tint, 0.3), 6);
        line(cr, 12, 24, 36, 24, pal::ink, 1.5);
        line(cr, 12, 40, 36, 40, pal::ink, 1.5);
        break;
    case 2: // plant
        for (int i = 0; i < 5; ++i) {
            setRgb(cr, mix(hex(0x3a8a3a), hex(0x8ac040), i / 5.0));
            cairo_move_to(cr, 24, 46);
            cairo_curve_to(cr, 24 + (i - 2) * 6, 30, 24 + (i - 2) * 10, 24, 24 + (i - 2) * 9, 14 + r.range(0, 8));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        box(cr, 16, 40, 16, 8, hex(0x8a4a30), 2);
        break;
    case 3: // pipe bend
        line(cr, 0, 14, 30, 14, tint, 8);
        line(cr, 30, 14, 30, 48, tint, 8);
        line(cr, 0, 11, 30, 11, lighter(tint, 0.4), 2);
        break;
    case 4: // sign
        box(cr, 8, 8, 32, 20, pal::warnYellow, 2);
        text(cr, std::string(1, char('A' + index % 26)), 24, 18, 12, pal::ink);
        line(cr, 24, 28, 24, 48, pal::steelDark, 3);
        break;
    case 5: // chain
        for (int y = 0; y < 48; y += 8)
            cairo_arc(cr, 24, y + 4, 3, 0, 2 * M_PI), setRgb(cr, pal::steelLight), cairo_set_line_width(cr, 1.5),
                cairo_stroke(cr);
        break;
    case 6: // machine
        box(cr, 6, 18, 36, 30, tint, 3);
        circle(cr, 16, 30, 4, pal::danger);
        circle(cr, 28, 30, 4, pal::energy);
        rect(cr, 12, 40, 24, 3, pal::ink);
        break;
    case 7: // rocks
        ball(cr, 16, 42, 7, hex(0x6a5a4a));
        ball(cr, 30, 40, 9, hex(0x7a6a5a));
        break;
    case 8: // lamp post
        line(cr, 24, 10, 24, 48, pal::steelDark, 3);
        glow(cr, 24, 10, 14, pal::spark, 0.4);
        ball(cr, 24, 10, 4, pal::spark);
        break;
    case 9: // cable spool
        ball(cr, 24, 34, 13, hex(0x8a6a3c));
        ball(cr, 24, 34, 5, hex(0x5a4a2c));
        break;
    case 10: // terminal
        box(cr, 12, 14, 24, 34, pal::steelDark, 2);
        rect(cr, 15, 17, 18, 12, hex(0x1d5a48));
        rect(cr, 17, 20, 10, 2, pal::energy);
        break;
    default: { // crystal cluster
        // Harmless rock crystals: short stubby columns with rounded tops and soft faces, in
        // dull stone-washed tones and a little faded into the wall, unlike anything that kills.
        Rgb c = mix(mix(hex(0x8fb4d0), hex(0xa080c0), r.unit()), hex(0x6a6872), 0.35);
        struct Column {
            double x, w, h;
        };
        const Column cols[] = { { 15, 8, 14 }, { 24, 10, 20 }, { 33, 8, 12 } };
        for (const Column& k : cols) {
            double x0 = k.x - k.w / 2, top = 46 - k.h;
            cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + k.w, 0);
            Rgb lit = lighter(c, 0.25), dim = darker(c, 0.25);
            cairo_pattern_add_color_stop_rgba(p, 0, lit.r, lit.g, lit.b, 0.85);
            cairo_pattern_add_color_stop_rgba(p, 1, dim.r, dim.g, dim.b, 0.85);
            roundRect(cr, x0, top, k.w, k.h + 2, k.w / 2);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setRgb(cr, darker(c, 0.5), 0.7);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            line(cr, x0 + k.w * 0.3, top + k.w * 0.45, x0 + k.w * 0.3, 45, lighter(c, 0.4), 1, 0.5);
        }
        box(cr, 9, 44, 30, 4, hex(0x5a5048), 2, 1);
        break;
    }
    }
}

} // namespace art
