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
    default: { // crystal geode
        // Harmless rock crystals: a round boulder on the floor, split open on a bed of rounded
        // glowing gems, a soft sea-green lamp of a thing with no point or edge anywhere, unlike
        // anything that kills.
        Rgb gem = mix(hex(0x5ad0b0), hex(0x70b8e0), r.unit());
        cairo_save(cr);
        cairo_translate(cr, 24, 38);
        cairo_scale(cr, 17, 11);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_line_to(cr, 41, 48);
        cairo_line_to(cr, 7, 48);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0x6a6058), 1.5);
        glow(cr, 24, 38, 14, gem, 0.45);
        cairo_save(cr);
        cairo_translate(cr, 24, 39);
        cairo_scale(cr, 11, 6.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setRgb(cr, hex(0x1e2a2a));
        cairo_fill(cr);
        const double gems[][3] = { { 17, 40, 3.2 }, { 22, 37.5, 3.6 }, { 27.5, 38.5, 3.4 }, { 31, 41, 2.6 },
            { 21, 42, 2.4 }, { 26, 42.5, 2.6 } };
        for (const auto& g : gems) {
            ball(cr, g[0], g[1], g[2], gem, 1);
            circle(cr, g[0] - g[2] * 0.35, g[1] - g[2] * 0.35, g[2] * 0.35, lighter(gem, 0.7), 0.9);
        }
        break;
    }
    }
}

} // namespace art
