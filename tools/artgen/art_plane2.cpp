// Plane 2: tiles and fixed items (teleporter pads, exits, the weapon and chips, crates, one-way
// platforms, the hazard tiles and the wall decorations), and the room pieces plane 3 shares.
#include "art.h"
#include "tiles.h"

#include <algorithm>
#include <cmath>

namespace art {

void drawTeleporterPad(cairo_t* cr, int phase)
{
    // Base plate at the bottom, a column of light above it; the two phases differ in brightness
    // and in where the rings stand.
    box(cr, 4, 40, 40, 8, pal::steelDark, 2);
    rect(cr, 8, 42, 32, 2, phase ? pal::tele : pal::teleDeep);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 40, 0, 0);
    Rgb c = phase ? lighter(pal::tele, 0.3) : pal::tele;
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, phase ? 0.85 : 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 10, 0, 28, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 3; ++i) {
        double y = 34 - i * 12 - (phase ? 6 : 0);
        cairo_save(cr);
        cairo_translate(cr, 24, y);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 13, 0, 2 * M_PI);
        cairo_restore(cr);
        setRgb(cr, lighter(pal::tele, 0.6), 0.9 - i * 0.2);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void drawCheckpoint(cairo_t* cr, bool object)
{
    // A beacon post with a green lamp: where the hero comes back after a fall.
    box(cr, 20, 12, 8, 34, pal::steel, 1);
    box(cr, 12, 42, 24, 6, pal::steelDark, 1);
    glow(cr, 24, 12, 14, pal::energy, 0.5);
    ball(cr, 24, 12, 6, object ? pal::energy : lighter(pal::energy, 0.2));
    if (!object) {
        setRgb(cr, pal::energy);
        cairo_move_to(cr, 28, 18);
        cairo_line_to(cr, 42, 22);
        cairo_line_to(cr, 28, 27);
        cairo_fill(cr);
    }
}

void drawEnergyItem(cairo_t* cr, int phase, Rgb core, Rgb deep)
{
    glow(cr, 24, 30, phase ? 18 : 13, core, phase ? 0.6 : 0.35);
    roundRect(cr, 15, 20, 18, 22, 4);
    fillOutlined(cr, phase ? lighter(core, 0.3) : core, 1.5);
    rect(cr, 20, 17, 8, 4, deep);
    // A lightning mark: energy.
    setRgb(cr, deep);
    cairo_move_to(cr, 26, 23);
    cairo_line_to(cr, 19, 32);
    cairo_line_to(cr, 24, 32);
    cairo_line_to(cr, 21, 40);
    cairo_line_to(cr, 29, 29);
    cairo_line_to(cr, 24, 29);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawBridge(cairo_t* cr, double x0, double x1, int style)
{
    Rgb wood = style % 2 ? hex(0x8a6a3c) : pal::steel;
    box(cr, x0, 0, x1 - x0, 8, wood, 1);
    for (double x = x0 + 6; x < x1 - 2; x += 8)
        line(cr, x, 1, x, 7, darker(wood, 0.4), 1);
    line(cr, x0 + 4, 8, x0 + 4, 14, pal::ink, 2);
    line(cr, x1 - 4, 8, x1 - 4, 14, pal::ink, 2);
}

namespace {

    void exitDoor(cairo_t* cr, int state) // 0 closed, 1 and 2 open (blink)
    {
        box(cr, 6, 2, 36, 46, pal::steelDark, 3);
        if (state == 0) {
            box(cr, 10, 8, 28, 40, pal::steel, 2);
            line(cr, 24, 8, 24, 48, pal::ink, 1.5);
            glow(cr, 24, 5, 7, pal::danger, 0.8);
            circle(cr, 24, 5, 2.5, pal::hot);
        } else {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 48);
            Rgb a = state == 1 ? pal::spark : lighter(pal::energy, 0.4);
            cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(p, 1, pal::energyDeep.r, pal::energyDeep.g, pal::energyDeep.b);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 10, 8, 28, 40);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Arrow pointing in: press down to leave.
            setRgb(cr, pal::ink, 0.8);
            cairo_move_to(cr, 18, 24);
            cairo_line_to(cr, 30, 24);
            cairo_line_to(cr, 24, state == 1 ? 36 : 40);
            cairo_fill(cr);
            glow(cr, 24, 5, 7, pal::energy, 0.8);
            circle(cr, 24, 5, 2.5, pal::energy);
        }
    }

    void weaponItem(cairo_t* cr, int phase)
    {
        glow(cr, 24, 32, phase ? 18 : 12, pal::item, phase ? 0.55 : 0.3);
        box(cr, 10, 26, 28, 10, phase ? lighter(pal::item, 0.3) : pal::item, 2);
        box(cr, 32, 28, 10, 6, pal::itemDeep, 1);
        box(cr, 14, 34, 8, 10, pal::itemDeep, 1);
        circle(cr, 18, 31, 2, pal::white);
    }

    void chipItem(cairo_t* cr, int phase)
    {
        glow(cr, 24, 30, phase ? 18 : 12, pal::gold, phase ? 0.6 : 0.3);
        box(cr, 14, 20, 20, 20, phase ? lighter(pal::gold, 0.3) : pal::gold, 2);
        rect(cr, 18, 24, 12, 12, pal::goldDeep);
        for (int i = 0; i < 3; ++i) {
            line(cr, 11, 24 + i * 6, 14, 24 + i * 6, pal::ink, 1.5);
            line(cr, 34, 24 + i * 6, 37, 24 + i * 6, pal::ink, 1.5);
        }
        circle(cr, 24, 30, 2.5, pal::spark);
    }

    void crate(cairo_t* cr, int look, int phase)
    {
        // Destructible blocks: cracked crates and blocks that the hero's shots break up.
        Rgb c = look == 0 ? hex(0x9a6a3a) : look == 1 ? hex(0x7a7f88) : look == 2 ? hex(0x9a4a3a) : hex(0x5a8a5a);
        if (phase)
            c = lighter(c, 0.35);
        box(cr, 1, 1, 46, 46, c, 2);
        line(cr, 4, 4, 44, 44, darker(c, 0.4), 2);
        line(cr, 44, 4, 4, 44, darker(c, 0.4), 2);
        line(cr, 10, 20, 18, 26, pal::ink, 1);
        line(cr, 18, 26, 14, 34, pal::ink, 1);
        if (phase)
            glow(cr, 24, 24, 20, pal::spark, 0.3);
    }

    void platform(cairo_t* cr, int f)
    {
        // One-way platforms: a thin ledge at the top the hero lands on from above.
        int look = f % 4;
        Rgb c = look == 0 ? pal::steel : look == 1 ? hex(0x8a6a3c) : look == 2 ? hex(0x5f9a7a) : hex(0x9ab8d8);
        box(cr, 0, 0, 48, 9, c, 1.5);
        for (double x = 6; x < 46; x += 10)
            circle(cr, x, 4.5, 1.2, darker(c, 0.45));
        if (f % 3 == 0) {
            line(cr, 8, 9, 8, 20, pal::ink, 2);
            line(cr, 40, 9, 40, 20, pal::ink, 2);
        }
    }

    void beam(cairo_t* cr, double x0, double x1, Rgb core, Rgb edge)
    {
        // A vertical lethal beam exactly between x0 and x1 over the full cell height.
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, core.r, core.g, core.b);
        cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x0, 0, x1 - x0, 48);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    void emitterCaps(cairo_t* cr)
    {
        box(cr, 12, 0, 24, 5, pal::steelDark, 1);
        box(cr, 12, 43, 24, 5, pal::steelDark, 1);
        stripes(cr, 14, 1, 20, 3, pal::warnYellow, pal::ink, 3);
        stripes(cr, 14, 44, 20, 3, pal::warnYellow, pal::ink, 3);
    }

    // A fire mine in the middle of the cell: a squat dome cased in steel with a warning band,
    // its fire showing through the vent on top and growing as it gathers (stage 0 to 2); at its
    // burst (`burst` the radius of the box in which it kills) a ball of flame fills that box.
    void fireMine(cairo_t* cr, int stage, double burst)
    {
        if (burst > 0) {
            cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 0, 24, 24, burst);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.35, pal::spark.r, pal::spark.g, pal::spark.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.75, pal::flame.r, pal::flame.g, pal::flame.b, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, pal::hot.r, pal::hot.g, pal::hot.b, 0.85);
            for (int i = 0; i < 10; ++i) { // tongues of flame round the ball, inside the box
                double a = i * M_PI / 5, a0 = a - 0.3, a1 = a + 0.3;
                if (i == 0)
                    cairo_move_to(cr, 24 + std::cos(a0) * burst * 0.8, 24 + std::sin(a0) * burst * 0.8);
                else
                    cairo_line_to(cr, 24 + std::cos(a0) * burst * 0.8, 24 + std::sin(a0) * burst * 0.8);
                cairo_line_to(cr, 24 + std::cos(a) * burst, 24 + std::sin(a) * burst);
                cairo_line_to(cr, 24 + std::cos(a1) * burst * 0.8, 24 + std::sin(a1) * burst * 0.8);
            }
            cairo_close_path(cr);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The casing: a dome on a flat foot, a yellow and black band round it.
        box(cr, 14, 30, 20, 4, pal::steelDark, 1);
        cairo_new_path(cr);
        cairo_arc(cr, 24, 30, 10, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutlined(cr, burst > 0 ? lighter(pal::steelDark, 0.3) : pal::steelDark, 1.5);
        stripes(cr, 15, 26, 18, 3, pal::warnYellow, pal::ink, 3);
        // The vent on top and the fire inside it.
        const double core = 2.5 + stage;
        glow(cr, 24, 21, core + 5, pal::flame, 0.5 + stage * 0.15);
        roundRect(cr, 20, 19, 8, 5, 2);
        setRgb(cr, pal::ink);
        cairo_fill(cr);
        circle(cr, 24, 21.5, core * 0.7, stage >= 2 ? pal::spark : pal::hot);
        // Flames licking out of the vent, taller as it gathers.
        const double h = 4 + stage * 2.5;
        setRgb(cr, pal::flame);
        cairo_move_to(cr, 20.5, 20);
        cairo_curve_to(cr, 20, 16, 23, 18 - h * 0.5, 24, 19 - h);
        cairo_curve_to(cr, 25, 18 - h * 0.5, 28, 16, 27.5, 20);
        cairo_close_path(cr);
        cairo_fill(cr);
        setRgb(cr, pal::spark);
        cairo_move_to(cr, 22.5, 20);
        cairo_curve_to(cr, 22.5, 18, 23.5, 18 - h * 0.3, 24, 20 - h * 0.6);
        cairo_curve_to(cr, 24.5, 18 - h * 0.3, 25.5, 18, 25.5, 20);
        cairo_close_path(cr);
        cairo_fill(cr);
    }

    void flickerLamp(cairo_t* cr, bool on)
    {
        box(cr, 16, 4, 16, 6, pal::steelDark, 1);
        if (on) {
            glow(cr, 24, 14, 20, pal::spark, 0.45);
            ball(cr, 24, 14, 6, pal::spark);
        } else
            ball(cr, 24, 14, 6, hex(0x55503a));
    }

    void screenTile(cairo_t* cr, int phase)
    {
        box(cr, 6, 8, 36, 28, pal::steelDark, 2);
        rect(cr, 9, 11, 30, 22, phase ? hex(0x1d5a48) : hex(0x123a30));
        for (int i = 0; i < 4; ++i)
            rect(cr, 11, 13 + i * 5, phase ? 8 + i * 5 : 20 - i * 4, 2, pal::energy, 0.8);
        rect(cr, 20, 36, 8, 8, pal::steelDark);
    }

    void vent(cairo_t* cr, int puff)
    {
        box(cr, 8, 34, 32, 14, pal::steelDark, 2);
        for (int i = 0; i < 4; ++i)
            line(cr, 12 + i * 8, 37, 12 + i * 8, 45, pal::ink, 2);
        for (int i = 0; i < puff; ++i)
            circle(cr, 24 + (i - 1) * 6, 28 - i * 8, 5 + i * 2, hex(0xd8dce0), 0.5);
    }

    void thinWalls(cairo_t* cr)
    {
        const Rgb c = hex(0x6e6a60);
        box(cr, 0, 0, 8, 48, c, 1);
        box(cr, 40, 0, 8, 48, c, 1);
    }

    // Plane-2 decorations: things fixed to the wall behind the hero, on a clear ground, varied
    // by frame number and tinted by the five wall materials.
    void wallDecor(cairo_t* cr, int f)
    {
        Rand r(uint32_t(f) * 2654435761u);
        const Theme& t = kSolid[f % 5];
        Rgb c = mix(t.base, pal::steelDark, 0.3);
        switch (int(hash3(uint32_t(f), 2u, 11u) % 12u)) {
        case 0: // pipe run
            box(cr, 0, 18, 48, 12, c, 2);
            box(cr, 20, 15, 8, 18, darker(c, 0.3), 1);
            break;
        case 1: // vertical pipe with valve
            box(cr, 18, 0, 12, 48, c, 2);
            ball(cr, 24, 24, 6, pal::danger);
            break;
        case 2: // vent
            box(cr, 8, 10, 32, 28, c, 3);
            for (int i = 0; i < 5; ++i)
                line(cr, 12, 15 + i * 5, 36, 15 + i * 5, pal::ink, 2);
            break;
        case 3: // window
            box(cr, 6, 6, 36, 30, c, 3);
            rect(cr, 10, 10, 28, 22, hex(0x1a2a50));
            circle(cr, 16 + r.range(0, 16), 16, 1, pal::white);
            line(cr, 24, 10, 24, 32, c, 2);
            break;
        case 4: // cables
            for (int i = 0; i < 3; ++i) {
                setRgb(cr, i == 0 ? pal::danger : i == 1 ? pal::warnYellow : hex(0x3a6ad0));
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, 0, 8 + i * 4);
                cairo_curve_to(cr, 16, 30 + i * 4, 32, 30 + i * 4, 48, 8 + i * 4);
                cairo_stroke(cr);
            }
            break;
        case 5: // warning sign
            setRgb(cr, pal::warnYellow);
            cairo_move_to(cr, 24, 8);
            cairo_line_to(cr, 42, 38);
            cairo_line_to(cr, 6, 38);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            setRgb(cr, pal::ink);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            text(cr, "!", 24, 28, 16, pal::ink);
            break;
        case 6: // moss and roots
            for (int i = 0; i < 6; ++i)
                circle(cr, r.range(4, 44), r.range(0, 12), r.range(4, 8), hex(0x3a7a34), 0.95);
            for (int i = 0; i < 3; ++i)
                line(cr, r.range(8, 40), 8, r.range(8, 40), r.range(20, 44), hex(0x5a4a2a), 1.5);
            break;
        case 7: // control panel
            box(cr, 6, 12, 36, 24, c, 3);
            for (int i = 0; i < 3; ++i)
                circle(cr, 14 + i * 10, 20, 2.5, i == 0 ? pal::energy : i == 1 ? pal::warnYellow : pal::danger);
            rect(cr, 12, 27, 24, 4, pal::ink);
            break;
        case 8: // hazard stripe band
            stripes(cr, 0, 36, 48, 8, pal::warnYellow, pal::ink, 5);
            break;
        case 9: // grating
            box(cr, 4, 4, 40, 40, c, 2);
            for (int i = 0; i < 5; ++i) {
                line(cr, 10 + i * 7, 6, 10 + i * 7, 42, pal::ink, 1.5);
                line(cr, 6, 10 + i * 7, 42, 10 + i * 7, pal::ink, 1.5);
            }
            break;
        case 10: // wall lamp
            box(cr, 18, 6, 12, 8, c, 2);
            glow(cr, 24, 18, 16, pal::spark, 0.45);
            ball(cr, 24, 16, 4, pal::spark);
            break;
        default: // cracks and stains
            line(cr, r.range(4, 44), 0, 24, 24, hex(0x100c10), 1.5);
            line(cr, 24, 24, r.range(4, 44), 48, hex(0x100c10), 1.5);
            circle(cr, r.range(10, 38), r.range(10, 38), r.range(6, 10), hex(0x000000), 0.25);
            break;
        }
    }

} // namespace

void drawPlan2(Sheet& s)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        if (f == 0) {
            // empty: fully transparent
        } else if (f == 1 || f == 2)
            drawTeleporterPad(cr, f - 1);
        else if (f == 3 || f == 4)
            exitDoor(cr, f - 2);
        else if (f == 5 || f == 6)
            weaponItem(cr, f == 5);
        else if (f == 7 || f == 8)
            chipItem(cr, f == 7);
        else if (f == 9)
            drawCheckpoint(cr, false);
        else if (f == 10 || f == 150)
            exitDoor(cr, 0);
        else if (f == 12) {
            // A riveted wall panel that fills the whole cell (it is also the cell's hit shape
            // in both editors, so every pixel is opaque).
            rect(cr, 0, 0, 48, 48, hex(0x4a5666));
            box(cr, 0, 0, 48, 48, hex(0x5a6878), 2);
            for (int i = 0; i < 4; ++i)
                circle(cr, 6 + (i % 2) * 36, 6 + (i / 2) * 36, 2, pal::steelLight);
            rect(cr, 0, 0, 48, 48, hex(0x000000), 0); // keeps the frame opaque
        } else if (f == 11 || f == 13) {
            box(cr, 4, 4, 40, 40, f == 11 ? hex(0x3e4a5a) : hex(0x4a3e3a), 4);
            line(cr, 10, 24, 38, 24, pal::ink, 2);
        } else if (f == 52)
            thinWalls(cr);
        else if (f == 62 || f == 63)
            flickerLamp(cr, f == 62);
        else if (f == 236 || f == 237)
            screenTile(cr, f - 236);
        else if (f == 238 || f == 239) {
            // A machine top that blinks; 239 also catches falling blocks.
            box(cr, 2, 20, 44, 28, pal::steelDark, 2);
            circle(cr, 14, 32, 4, f == 238 ? pal::danger : pal::spark);
            circle(cr, 34, 32, 4, f == 239 ? pal::danger : pal::spark);
            rect(cr, 2, 20, 44, 4, pal::steelLight);
        } else if (f == 240 || (f >= 246 && f <= 248))
            vent(cr, f == 240 ? 0 : f - 245);
        else if (f >= 249 && f <= 255)
            crate(cr, f <= 251 ? f - 249 : f <= 253 ? 3 : 1, f == 253 || f == 255);
        else if (f >= 256 && f <= 290)
            platform(cr, f);
        else if (f >= 333 && f <= 338) {
            // Energy column: 333 is off; 334 to 338 burn ever wider about the cell centre,
            // exactly as wide as they kill.
            static const double half[] = { 0, 2, 6, 10, 14, 16 };
            if (f > 333) {
                double h = half[f - 333];
                beam(cr, 24 - h, 24 + h, pal::spark, pal::hot);
            }
            emitterCaps(cr);
        } else if (f >= 339 && f <= 343) {
            // Fire mine: 339 to 341 gather, 342 and 343 burst and kill over radii 12 and 14.
            fireMine(cr, std::min(f - 339, 2), f == 342 ? 12 : f == 343 ? 14 : 0);
        } else if (f >= 367 && f <= 370)
            crate(cr, 2, f == 368 || f == 370);
        else
            wallDecor(cr, f);
        s.end();
    }
}
} // namespace art
