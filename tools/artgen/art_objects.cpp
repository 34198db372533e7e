// Plane 3: the cell's object. The enemies and targets (art_enemies.cpp) and the hazards
// (art_hazards.cpp) each have their own file; here are the guns and emitters, the blocks that
// fall, rise or crumble, steps, bridges, the items and the fixtures, and the strip itself.
#include "art.h"
#include "plane3.h"

#include <cmath>

namespace art {

namespace {

    using plane3::spikesDown;
    using plane3::spikesUp;

    void emitter(cairo_t* cr, bool right, bool fast)
    {
        // Timed emitter, a squat cannon block whose body (y 20 .. 40) burns on contact.
        box(cr, 4, 20, 40, 20, fast ? hex(0x8a3a2a) : hex(0x6a4a7a), 3);
        stripes(cr, 8, 36, 32, 3, pal::warnYellow, pal::ink, 3);
        double mx = right ? 40 : 0;
        box(cr, mx, 25, 8, 10, pal::steelDark, 1);
        glow(cr, right ? 46 : 2, 30, 6, pal::flame, 0.7);
        circle(cr, 24, 28, 4, fast ? pal::hot : pal::tele);
    }

    void gunBody(cairo_t* cr, double angle, Rgb c, bool mountFloor, bool mountCeiling)
    {
        // A turret whose barrel points along `angle` (0 = right, pi/2 = down).
        if (mountFloor)
            box(cr, 10, 40, 28, 8, pal::steelDark, 2);
        if (mountCeiling)
            box(cr, 10, 0, 28, 8, pal::steelDark, 2);
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, angle);
        box(cr, 4, -4, 20, 8, pal::steelDark, 1);
        rect(cr, 20, -3, 4, 6, pal::ink);
        cairo_restore(cr);
        ball(cr, 24, 24, 11, c);
        circle(cr, 24 + std::cos(angle) * 5, 24 + std::sin(angle) * 5, 3, pal::hot);
    }

    void fallingBlock(cairo_t* cr, double top, double bottom, double x0, double x1, bool spikesBelow, bool spikesAbove)
    {
        // A loose block: a dark gap where it has come away from what held it, cracks through
        // it, a chipped corner and grit trickling off, yet a solid block all the same.
        Rgb c = hex(0x6a6470);
        box(cr, x0, top, x1 - x0, bottom - top, c, 2);
        rect(cr, x0 + 2, top + 1.5, x1 - x0 - 4, 2, lighter(c, 0.3));
        double gy = spikesAbove ? bottom - 5 : top + 5;
        line(cr, x0 + 1, gy, x1 - 1, gy, pal::ink, 1.5);
        line(cr, x0 + 2, gy + 1.2, x1 - 2, gy + 1.2, lighter(c, 0.35), 1);
        double cx = x0 + (x1 - x0) * 0.55, my = (top + bottom) / 2;
        setRgb(cr, pal::ink);
        cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, cx, spikesAbove ? gy : gy + 1);
        cairo_line_to(cr, cx - 4, my - 2);
        cairo_line_to(cr, cx + 1, my + 3);
        cairo_line_to(cr, cx - 3, bottom - 1);
        cairo_move_to(cr, cx - 4, my - 2);
        cairo_line_to(cr, x0 + 3, my + 1);
        cairo_move_to(cr, cx + 1, my + 3);
        cairo_line_to(cr, x1 - 4, my + 6);
        cairo_stroke(cr);
        setRgb(cr, pal::ink);
        cairo_move_to(cr, x1, top + 6);
        cairo_line_to(cr, x1 - 4, top + 9);
        cairo_line_to(cr, x1, top + 12);
        cairo_close_path(cr);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            double y = spikesAbove ? gy - 4 - i * 5 : gy + 3 + i * 5;
            if (y > 1 && y < 47) {
                circle(cr, x0 - 2, y, 1.1, hex(0xb8b0a8), 0.9 - i * 0.2);
                circle(cr, x1 + 2, y + 2, 1.1, hex(0xb8b0a8), 0.9 - i * 0.2);
            }
        }
        if (spikesBelow)
            spikesDown(cr, x0 + 2, x1 - 2, bottom - 1, std::min(48.0, bottom + 6), pal::steelLight);
        if (spikesAbove)
            spikesUp(cr, x0 + 2, x1 - 2, std::max(0.0, top - 6), top + 1, pal::steelLight);
    }

    void debris(cairo_t* cr, int stage) // 0 .. 7: a block that crumbles to dust
    {
        Rand r(uint32_t(stage) + 40);
        int n = 4 + stage;
        for (int i = 0; i < n; ++i) {
            double s = std::max(2.0, 12.0 - stage * 1.4);
            double x = 24 + r.range(-10, 10) * (1 + stage * 0.25);
            double y = 40 - r.range(0, 10) + stage * 1.0;
            box(cr, x - s / 2, std::min(46 - s / 2, y - s / 2), s, s, hex(0x6a6470), 1, 1);
        }
        if (stage >= 3)
            for (int i = 0; i < stage; ++i)
                circle(cr, r.range(6, 42), r.range(30, 46), r.range(2, 5), hex(0xb8b0a8), 0.4);
    }

    void wreck(cairo_t* cr, Rgb c)
    {
        box(cr, 8, 38, 32, 10, darker(c, 0.5), 2);
        line(cr, 12, 38, 20, 30, pal::ink, 2);
        line(cr, 30, 38, 36, 32, pal::ink, 2);
        for (int i = 0; i < 3; ++i)
            circle(cr, 16 + i * 8, 28 - i * 4, 3 + i, hex(0x606060), 0.5);
    }

    void step(cairo_t* cr, bool risingRight)
    {
        // A stair block whose top is 18 px below the cell's top.
        box(cr, 0, 18, 48, 30, hex(0x7a6a5a), 2);
        rect(cr, 0, 18, 48, 5, hex(0xa89a88));
        setRgb(cr, hex(0x5a4a3a));
        cairo_move_to(cr, risingRight ? 0 : 48, 48);
        cairo_line_to(cr, risingRight ? 0 : 48, 30);
        cairo_line_to(cr, risingRight ? 16 : 32, 48);
        cairo_fill(cr);
    }

    void intercom(cairo_t* cr, bool lit)
    {
        box(cr, 12, 10, 24, 30, pal::steelDark, 3);
        for (int i = 0; i < 4; ++i)
            line(cr, 16, 16 + i * 4, 32, 16 + i * 4, pal::ink, 1.5);
        circle(cr, 24, 34, 3, lit ? pal::energy : hex(0x2a4a2a));
        if (lit)
            glow(cr, 24, 34, 8, pal::energy, 0.5);
    }

    void darknessObject(cairo_t* cr)
    {
        // A lamp that drinks the light: the room is dark while it stands.
        glow(cr, 24, 24, 22, hex(0x000000), 0.8);
        ball(cr, 24, 24, 13, hex(0x1a1030));
        circle(cr, 24, 24, 7, hex(0x6a30c0));
        circle(cr, 24, 24, 3, hex(0x000000));
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            line(cr, 24 + std::cos(a) * 14, 24 + std::sin(a) * 14, 24 + std::cos(a) * 20, 24 + std::sin(a) * 20,
                hex(0x3a1a60), 2);
        }
    }

    // A pump working on the floor (stage 0 .. 6 of its stroke): a squat green engine with a
    // pipe into the wall behind, a gauge, and a flywheel whose crank drives the piston rod up
    // and down. Machinery that the hero walks past: no door, no panel, no warning colours.
    void pump(cairo_t* cr, int stage)
    {
        const Rgb body = hex(0x4f6a4a), dark = darker(body, 0.4);
        const double lift = std::sin(stage / 6.0 * M_PI) * 8; // piston height over its low point
        // The pipe from the pump into the wall, and its flange.
        box(cr, 0, 30, 12, 6, pal::steelDark, 1);
        rect(cr, 10, 28, 3, 10, pal::steel);
        // Base and engine block.
        box(cr, 6, 42, 36, 6, dark, 1);
        box(cr, 12, 28, 22, 15, body, 3);
        rect(cr, 14, 30, 18, 2, lighter(body, 0.35));
        // The cylinder on top, the piston rod and its crosshead.
        box(cr, 17, 16, 12, 13, lighter(body, 0.15), 2);
        line(cr, 23, 16, 23, 6 - lift + 8, pal::steelLight, 3);
        box(cr, 18, 4 - lift + 8, 10, 4, pal::steel, 1);
        // The flywheel and its crank, turning with the stroke.
        ball(cr, 38, 34, 7, pal::steel);
        circle(cr, 38, 34, 4.5, dark);
        double a = stage / 6.0 * 2 * M_PI;
        line(cr, 38, 34, 38 + std::cos(a) * 5, 34 + std::sin(a) * 5, pal::steelLight, 2);
        circle(cr, 38, 34, 1.5, pal::ink);
        // The gauge on the block.
        circle(cr, 18, 36, 3.2, pal::white);
        line(cr, 18, 36, 18 + std::cos(-2.2 + stage * 0.4) * 2.6, 36 + std::sin(-2.2 + stage * 0.4) * 2.6, pal::ink, 1);
    }

    // Guns, droppers and timed emitters.
    bool gun(cairo_t* cr, int f)
    {
        if (f == 46 || f == 47) {
            gunBody(cr, f == 46 ? M_PI : 0, hex(0x8a8a9a), true, false);
        } else if (f == 50) {
            gunBody(cr, M_PI / 2, hex(0x9a7a5a), false, true); // fires down
        } else if (f == 51) {
            gunBody(cr, -M_PI / 2, hex(0x9a7a5a), true, false); // fires up
        } else if (f == 52) {
            // Dripper: acid drops fall from it.
            box(cr, 8, 0, 32, 10, pal::steelDark, 2);
            setRgb(cr, pal::energy);
            cairo_move_to(cr, 24, 10);
            cairo_curve_to(cr, 20, 16, 20, 20, 24, 20);
            cairo_curve_to(cr, 28, 20, 28, 16, 24, 10);
            cairo_fill(cr);
        } else if (f == 53 || f == 54) {
            gunBody(cr, f == 53 ? 0 : M_PI, hex(0x5a6a7a), false, false);
        } else if (f >= 97 && f <= 100) {
            // Heavy guns: 97 fires down, 98 up, 99 left, 100 right.
            static const double ang[] = { M_PI / 2, -M_PI / 2, M_PI, 0 };
            gunBody(cr, ang[f - 97], hex(0x7a3a3a), f == 98, f == 97);
        } else if (f == 192 || f == 193) {
            gunBody(cr, f == 192 ? M_PI : 0, hex(0x8a4a4a), false, false);
        } else if (f == 200 || f == 201) {
            emitter(cr, f == 201, false);
        } else if (f == 281) {
            emitter(cr, true, true);
        } else if (f == 202 || f == 203) {
            // Vertical gun: a tall barrel pointing up (202) or down (203).
            box(cr, 8, f == 202 ? 36 : 0, 32, 12, pal::steelDark, 2);
            box(cr, 16, f == 202 ? 4 : 10, 16, 34, hex(0x7a6a8a), 2);
            rect(cr, 20, f == 202 ? 2 : 40, 8, 6, pal::ink);
            circle(cr, 24, 24, 3, pal::hot);
        } else
            return false;
        return true;
    }

    // Blocks, steps, bridges, items and the other fixtures.
    bool fixture(cairo_t* cr, int f)
    {
        if (f == 73) {
            fallingBlock(cr, 18, 46, 10, 40, true, false);
        } else if (f >= 157 && f <= 163) {
            pump(cr, f - 157);
        } else if (f == 188) {
            wreck(cr, hex(0x6a3010));
        } else if (f == 190) {
            fallingBlock(cr, 24, 38, 4, 44, true, false);
        } else if (f == 191) {
            fallingBlock(cr, 38, 48, 4, 44, false, true);
        } else if (f == 194 || f == 195) {
            wreck(cr, hex(0x8a4a4a));
        } else if (f == 209 || f == 210) {
            drawEnergyItem(cr, f == 209, pal::energy, pal::energyDeep);
        } else if (f == 216 || f == 217) {
            intercom(cr, f == 217);
        } else if (f == 219 || f == 220) {
            step(cr, f == 219);
        } else if (f == 221 || f == 222) {
            drawTeleporterPad(cr, f - 221);
        } else if (f == 223 || (f >= 234 && f <= 237) || f == 239 || f == 240 || (f >= 256 && f <= 259)) {
            drawBridge(cr, 0, 48, f);
        } else if (f == 224) {
            drawBridge(cr, 0, 24, f);
        } else if (f == 225) {
            // Half wall: a fence in the right half that stops a hero walking right.
            box(cr, 24, 0, 14, 48, hex(0x7a7a6a), 2);
            for (int y = 6; y < 48; y += 10)
                line(cr, 26, y, 36, y, pal::ink, 1.5);
        } else if (f == 242) {
            wreck(cr, hex(0x5a6a3a));
        } else if (f == 245) {
            drawCheckpoint(cr, true);
        } else if (f >= 247 && f <= 254) {
            debris(cr, f - 247);
        } else if (f == 292) {
            darknessObject(cr);
        } else if (f == 293 || f == 294) {
            glow(cr, 24, 24, 16, pal::item, f == 293 ? 0.3 : 0.6);
            box(cr, 16, 16, 16, 16, f == 293 ? pal::itemDeep : pal::item, 4);
        } else
            return false;
        return true;
    }

} // namespace

void drawPlan3(Sheet& s)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        if (f == 12) {
            // Also the cell's hit shape in the in-game editor: the pointer's 3 by 3 tip must
            // meet a pixel of alpha 128 or more wherever it reaches into the cell, even by one
            // pixel at an edge or a corner, at the scale of every screen mode. The columns and
            // rows below are the fewest that do it: wherever the tip lands, the picture pixels
            // it covers (the scaled drawing samples the nearest one) take in one of these
            // columns and one of these rows. About one pixel in eight, at exactly half alpha
            // and in the mean colour of the room backgrounds, so the walker's stride over them
            // stays a walker, not a dotted square.
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            setRgb(cr, hex(0x22222d), 128.0 / 255.0);
            const int columns[] = { 0, 3, 6, 8, 11, 14, 17, 19, 22, 24, 27, 30, 33, 36, 39, 41, 44, 47 };
            const int rows[] = { 0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 47 };
            for (int y : rows)
                for (int x : columns)
                    cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        if (f == 0) {
            // no object
        } else if (!plane3::enemy(cr, f) && !plane3::hazard(cr, f) && !gun(cr, f) && !fixture(cr, f))
            drawProp(cr, f, 3);
        s.end();
    }
}

} // namespace art
