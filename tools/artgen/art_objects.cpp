// Plane 3: the cell's object. Walkers, the flyer, traps, guns, hazards, moving blocks, bridges,
// steps and the items; each hazard is drawn over the box in which it kills.
#include "art.h"

#include <cmath>

namespace art {

namespace {

    // ---- enemies ------------------------------------------------------------------------------

    // Family 1: a two-legged walker with a domed head; `phase` 0..11 runs the stride.
    void walker1(cairo_t* cr, int phase, bool right, bool hold)
    {
        double a = hold ? 0 : std::sin(phase * M_PI / 6) * 7;
        double dir = right ? 1 : -1;
        auto leg = [&](double dx, Rgb c) {
            line(cr, 24, 30, 24 + dx * 0.6, 39, pal::ink, 5);
            line(cr, 24 + dx * 0.6, 39, 24 + dx, 46, pal::ink, 5);
            line(cr, 24, 30, 24 + dx * 0.6, 39, c, 3);
            line(cr, 24 + dx * 0.6, 39, 24 + dx, 46, c, 3);
            box(cr, 24 + dx - 4 + dir * 2, 44, 9, 4, c, 1, 1);
        };
        leg(-a, pal::enemyDeep);
        leg(a, pal::enemy);
        cairo_new_path(cr);
        cairo_arc(cr, 24, 24, 12, M_PI, 2 * M_PI);
        cairo_line_to(cr, 36, 30);
        cairo_line_to(cr, 12, 30);
        cairo_close_path(cr);
        fillOutlined(cr, pal::enemy, 1.5);
        glow(cr, 24 + dir * 6, 21, 7, pal::hot, hold ? 0.9 : 0.5);
        circle(cr, 24 + dir * 6, 21, 3, hold ? pal::spark : pal::hot);
        if (hold) // arm raised: about to fire
            line(cr, 24 + dir * 10, 27, 24 + dir * 20, 20, pal::enemyLight, 3);
    }

    // Family 2: a low crawling tank on treads.
    void walker2(cairo_t* cr, int phase, bool right)
    {
        double dir = right ? 1 : -1;
        box(cr, 6, 36, 36, 10, pal::ink, 4);
        for (int i = 0; i < 4; ++i)
            circle(cr, 11 + i * 8.7 + ((phase & 1) ? 2 : 0), 41, 2.5, pal::steel);
        box(cr, 9, 22, 30, 15, hex(0xb0502a), 3);
        box(cr, 16, 14, 16, 10, hex(0xd06a30), 3);
        line(cr, 24, 19, 24 + dir * 20, 17 - phase % 2, pal::ink, 4);
        line(cr, 24, 19, 24 + dir * 19, 17 - phase % 2, pal::steelLight, 2);
        circle(cr, 24 + dir * 4, 18, 2, pal::spark);
    }

    // Family 3: a hunched beast with a glowing maw.
    void walker3(cairo_t* cr, int phase, bool right)
    {
        double dir = right ? 1 : -1;
        double b = (phase % 2) * 2;
        for (int i = 0; i < 2; ++i) {
            double lx = 24 + (i ? 8 : -8) + ((phase + i) % 2 ? 4 : -4) * dir;
            line(cr, lx, 38, lx, 48, pal::ink, 5);
            line(cr, lx, 38, lx, 47, hex(0x5a7a2a), 3);
        }
        cairo_save(cr);
        cairo_translate(cr, 24, 32 - b);
        cairo_scale(cr, 1.0, 0.75);
        cairo_arc(cr, 0, 0, 16, 0, 2 * M_PI);
        cairo_restore(cr);
        fillOutlined(cr, hex(0x6f9a30), 1.5);
        for (int i = 0; i < 3; ++i)
            line(cr, 16 + i * 8, 22 - b, 14 + i * 8, 17 - b, pal::ink, 2);
        glow(cr, 24 + dir * 12, 34 - b, 6, pal::hot, 0.8);
        circle(cr, 24 + dir * 12, 34 - b, 3, pal::spark);
        circle(cr, 24 + dir * 6, 27 - b, 2, pal::white);
    }

    void flyer(cairo_t* cr, bool right)
    {
        double tilt = right ? 0.15 : -0.15;
        cairo_save(cr);
        cairo_translate(cr, 24, 26);
        cairo_rotate(cr, tilt);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.4);
        cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
        cairo_restore(cr);
        fillOutlined(cr, hex(0x8a5ab0), 1.5);
        cairo_arc(cr, 0, -3, 9, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        setRgb(cr, pal::visor, 0.85);
        cairo_fill_preserve(cr);
        setRgb(cr, pal::ink);
        cairo_stroke(cr);
        for (int i = -1; i <= 1; ++i)
            circle(cr, i * 10, 3, 2, pal::hot);
        box(cr, -4, 7, 8, 6, pal::steelDark, 1, 1);
        cairo_restore(cr);
    }

    // ---- traps and hazards ---------------------------------------------------------------------

    void flameRect(cairo_t* cr, double x0, double y0, double x1, double y1, bool vertical)
    {
        cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(x0, 0, x1, 0) : cairo_pattern_create_linear(0, y0, 0, y1);
        cairo_pattern_add_color_stop_rgb(p, 0, pal::hot.r, pal::hot.g, pal::hot.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, pal::spark.r, pal::spark.g, pal::spark.b);
        cairo_pattern_add_color_stop_rgb(p, 1, pal::hot.r, pal::hot.g, pal::hot.b);
        cairo_set_source(cr, p);
        roundRect(cr, x0, y0, x1 - x0, y1 - y0, std::min(3.0, (x1 - x0) / 2));
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    // A row of spikes standing on the line y = base with their tips at y = tip.
    void spikes(cairo_t* cr, double x0, double x1, double base, double tip, Rgb c)
    {
        int n = std::max(1, int((x1 - x0) / 8)) | 1; // odd: one tip stands in the middle
        double w = (x1 - x0) / n;
        setRgb(cr, c);
        for (int i = 0; i < n; ++i) {
            cairo_move_to(cr, x0 + i * w, base);
            cairo_line_to(cr, x0 + i * w + w / 2, tip);
            cairo_line_to(cr, x0 + (i + 1) * w, base);
        }
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        setRgb(cr, pal::ink);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    void spikesUp(cairo_t* cr, double x0, double x1, double top, double bottom, Rgb c)
    {
        spikes(cr, x0, x1, bottom, top, c);
    }

    void spikesDown(cairo_t* cr, double x0, double x1, double top, double bottom, Rgb c)
    {
        spikes(cr, x0, x1, top, bottom, c);
    }

    // A row of n sharp floor spikes on the line y = base, tips at y = tip: steel blades lit
    // on their left faces, shaded on their right, reddening towards the points, so they read
    // as blades from across the room and not as rivets.
    void sharpSpikes(cairo_t* cr, double x0, double x1, double base, double tip, int n)
    {
        double w = (x1 - x0) / n;
        for (int i = 0; i < n; ++i) {
            double l = x0 + i * w + 0.5, r = x0 + (i + 1) * w - 0.5, m = (l + r) / 2;
            cairo_pattern_t* p = cairo_pattern_create_linear(0, base, 0, tip);
            cairo_pattern_add_color_stop_rgb(p, 0, pal::steel.r, pal::steel.g, pal::steel.b);
            cairo_pattern_add_color_stop_rgb(p, 0.4, pal::steelLight.r, pal::steelLight.g, pal::steelLight.b);
            cairo_pattern_add_color_stop_rgb(p, 0.75, pal::hot.r, pal::hot.g, pal::hot.b);
            cairo_pattern_add_color_stop_rgb(p, 1, pal::hot.r, pal::hot.g, pal::hot.b);
            cairo_move_to(cr, l, base);
            cairo_line_to(cr, m, tip);
            cairo_line_to(cr, r, base);
            cairo_close_path(cr);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setRgb(cr, pal::ink);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // The shaded right face and the bright left edge.
            setRgb(cr, pal::ink, 0.35);
            cairo_move_to(cr, m, tip + 1);
            cairo_line_to(cr, r - 1, base);
            cairo_line_to(cr, m + 0.5, base);
            cairo_close_path(cr);
            cairo_fill(cr);
            line(cr, l + 1.2, base - 0.5, m - 0.2, tip + 1.2, pal::white, 1);
        }
    }

    void electricBall(cairo_t* cr, double x0, double y0, double x1, double y1, double level)
    {
        double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::min(x1 - x0, y1 - y0) / 2;
        glow(cr, cx, cy, r * (0.8 + level * 0.4), pal::tele, 0.3 + level * 0.4);
        ball(cr, cx, cy, r * (0.45 + level * 0.35), mix(hex(0x6a4ad0), lighter(pal::tele, 0.5), level));
        Rand rr(uint32_t(level * 100));
        for (int i = 0; i < 4; ++i) {
            double a = rr.range(0, 2 * M_PI);
            line(cr, cx, cy, cx + std::cos(a) * r * level, cy + std::sin(a) * r * level, pal::white, 1.2, level);
        }
    }

    void bladeSpin(cairo_t* cr, double halfW, double halfH)
    {
        // A rotating blade seen edge-on: its drawn extent is the kill box.
        box(cr, 22, 0, 4, 4, pal::steelDark, 1, 1);
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_scale(cr, std::max(0.3, halfW), std::max(0.3, halfH));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setRgb(cr, pal::steelLight);
        cairo_fill_preserve(cr);
        setRgb(cr, pal::danger);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        circle(cr, 24, 24, 3, pal::ink);
    }

    void mine(cairo_t* cr, int phase)
    {
        // A floor mine with blinking lamp, in the bottom 10 px where it kills.
        box(cr, 8, 40, 32, 8, pal::steelDark, 3);
        spikesUp(cr, 10, 38, 36, 41, pal::steel);
        glow(cr, 24, 40, 6 + phase, pal::hot, 0.5 + phase * 0.12);
        circle(cr, 24, 40, 2 + phase * 0.5, phase >= 2 ? pal::spark : pal::hot);
    }

    void crawler(cairo_t* cr, int phase)
    {
        // A spiny floor crawler over the full width (x -2 .. 50) at the bottom, y 30 .. 48.
        cairo_save(cr);
        cairo_translate(cr, 24, 42);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 20, M_PI, 2 * M_PI);
        cairo_restore(cr);
        setRgb(cr, hex(0x9a3a6a));
        cairo_fill(cr);
        spikesUp(cr, 6, 42, 30 + (phase % 2) * 2, 38, pal::enemyLight);
        rect(cr, 2, 42, 44, 6, pal::enemyDeep);
        for (int i = 0; i < 5; ++i)
            line(cr, 6 + i * 9, 44, 4 + i * 9 + phase, 48, pal::ink, 2);
        circle(cr, 38, 39, 2, pal::spark);
    }

    void firePit(cairo_t* cr, int phase)
    {
        // A pit of fire along the floor, y 30 .. 48, whose flames lick higher by phase.
        rect(cr, 0, 42, 48, 6, hex(0x3a2010));
        for (int i = 0; i < 6; ++i) {
            double x = 4 + i * 8;
            double h = 8 + ((i + phase) % 3) * 3;
            setRgb(cr, i % 2 ? pal::flame : pal::hot);
            cairo_move_to(cr, x - 4, 44);
            cairo_curve_to(cr, x - 4, 40, x, 44 - h, x, 30 + (6 - phase) * 0.8);
            cairo_curve_to(cr, x, 44 - h, x + 4, 40, x + 4, 44);
            cairo_fill(cr);
        }
        rect(cr, 0, 44, 48, 4, pal::spark, 0.8);
    }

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

    void fallingBlock(cairo_t* cr, double top, double bottom, double x0, double x1, bool spikesBelow,
        bool spikesAbove)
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

    void drone(cairo_t* cr, double top, double bottom, int phase, Rgb c)
    {
        // A small floating drone inside its hit band [top, bottom].
        double cy = (top + bottom) / 2, r = std::min(12.0, (bottom - top) / 2);
        line(cr, 24 - r - 4, cy - 2 + (phase % 2) * 2, 24 + r + 4, cy - 2 - (phase % 2) * 2, pal::steelLight, 2);
        ball(cr, 24, cy, r, c);
        circle(cr, 24 + ((phase % 3) - 1) * 3, cy, r * 0.35, pal::hot);
    }

    void hanger(cairo_t* cr, int phase, Rgb c)
    {
        // A thing hanging from the ceiling over y 0 .. 28, swinging with `phase`.
        double sw = std::sin(phase * M_PI / 3) * 5;
        line(cr, 24, 0, 24 + sw, 12, pal::ink, 2);
        box(cr, 14 + sw, 10, 20, 16, c, 5);
        circle(cr, 20 + sw, 18, 2, pal::spark);
        circle(cr, 28 + sw, 18, 2, pal::spark);
    }

    void hatch(cairo_t* cr, int stage) // 0 closed .. 6 open
    {
        box(cr, 4, 4, 40, 40, pal::steelDark, 3);
        double open = stage / 6.0 * 16;
        rect(cr, 8, 8, 32, 32, hex(0x0a0a10));
        box(cr, 8, 8, 16 - open, 32, pal::steel, 1, 1);
        box(cr, 24 + open, 8, 16 - open, 32, pal::steel, 1, 1);
        if (stage > 2)
            glow(cr, 24, 24, 10, pal::item, stage / 8.0);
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
        } else if (f >= 1 && f <= 13)
            walker1(cr, f - 1, false, f == 1);
        else if (f >= 14 && f <= 26)
            walker1(cr, f == 26 ? 0 : f - 14, true, f == 25);
        else if (f == 27 || f == 28)
            flyer(cr, f == 27);
        else if (f >= 29 && f <= 32) {
            // Cycling trap: a spark gap whose bolt (x 24..28, y 16..38) kills; 32 is off. The
            // two emitters, striped and with their lenses, and the scorch the bolt leaves on
            // the wall between them are in every picture, so the gap is seen at rest too.
            cairo_save(cr);
            cairo_translate(cr, 26, 27);
            cairo_scale(cr, 5, 12);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            setRgb(cr, hex(0x1a1210), 0.55);
            cairo_fill(cr);
            setRgb(cr, hex(0x9a4a24), 0.75);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, 26, 17);
            cairo_line_to(cr, 24.5, 22);
            cairo_line_to(cr, 27.5, 27);
            cairo_line_to(cr, 24.5, 32);
            cairo_line_to(cr, 26, 37);
            cairo_stroke(cr);
            for (double y : { 8.0, 38.0 }) {
                box(cr, 18, y, 12, 8, pal::steelDark, 1);
                stripes(cr, 19, y == 8 ? 9 : 42, 10, 3, pal::warnYellow, pal::ink, 3);
            }
            rect(cr, 21, 13, 6, 3, f == 32 ? pal::danger : pal::spark);
            rect(cr, 21, 38, 6, 3, f == 32 ? pal::danger : pal::spark);
            if (f != 32) {
                double w = f == 31 ? 4 : 2;
                glow(cr, 26, 27, f == 31 ? 16 : 10, pal::tele, 0.6);
                setRgb(cr, f == 30 ? pal::white : lighter(pal::tele, 0.5));
                cairo_set_line_width(cr, w);
                cairo_move_to(cr, 26, 16);
                cairo_line_to(cr, 24, 22);
                cairo_line_to(cr, 28, 27);
                cairo_line_to(cr, 24, 32);
                cairo_line_to(cr, 26, 38);
                cairo_stroke(cr);
            }
        } else if (f >= 33 && f <= 36)
            mine(cr, f - 33);
        else if (f >= 37 && f <= 41) {
            // Fire column growing from the cell centre: 38..41 kill at half widths 10, 12, 14, 16.
            box(cr, 16, 42, 16, 6, pal::steelDark, 1);
            if (f > 37) {
                static const double half[] = { 0, 10, 12, 14, 16 };
                double h = half[f - 37];
                flameRect(cr, 24 - h, 0, 24 + h, 48, true);
            } else
                glow(cr, 24, 42, 6, pal::flame, 0.6);
        } else if (f == 43 || f == 44 || f == 45)
            drone(cr, 14, 30, f - 43, hex(0x6a7a8a));
        else if (f == 46 || f == 47)
            gunBody(cr, f == 46 ? M_PI : 0, hex(0x8a8a9a), true, false);
        else if (f == 48 || f == 49) {
            box(cr, 6, 2, 36, 44, f == 48 ? hex(0x8a6034) : hex(0x6a7a3a), 3); // shootable crate
            line(cr, 6, 24, 42, 24, pal::ink, 1.5);
            stripes(cr, 10, 6, 28, 6, pal::warnYellow, pal::ink, 4);
        } else if (f == 50)
            gunBody(cr, M_PI / 2, hex(0x9a7a5a), false, true); // fires down
        else if (f == 51)
            gunBody(cr, -M_PI / 2, hex(0x9a7a5a), true, false); // fires up
        else if (f == 52) {
            // Dripper: acid drops fall from it.
            box(cr, 8, 0, 32, 10, pal::steelDark, 2);
            setRgb(cr, pal::energy);
            cairo_move_to(cr, 24, 10);
            cairo_curve_to(cr, 20, 16, 20, 20, 24, 20);
            cairo_curve_to(cr, 28, 20, 28, 16, 24, 10);
            cairo_fill(cr);
        } else if (f == 53 || f == 54)
            gunBody(cr, f == 53 ? 0 : M_PI, hex(0x5a6a7a), false, false);
        else if (f >= 55 && f <= 58)
            walker2(cr, f - 55, true);
        else if (f >= 59 && f <= 62)
            walker2(cr, f - 59, false);
        else if (f >= 64 && f <= 66) {
            // Floor spikes: every picture kills over x 2..46, y 38..48, so every picture shows
            // tall blades there, a little taller as they spring up, on a plate striped in
            // warning colours.
            static const double top[] = { 40, 39.5, 39 };
            rect(cr, 2, 45, 44, 3, pal::steelDark);
            stripes(cr, 2, 46, 44, 2, pal::warnYellow, pal::ink, 3);
            sharpSpikes(cr, 3, 45, 46, top[f - 64], 8);
        } else if (f >= 67 && f <= 69) {
            // Flame jet from a floor nozzle, x 10..38, y 18..48.
            box(cr, 14, 42, 20, 6, pal::steelDark, 1);
            static const double top[] = { 34, 26, 18 };
            flameRect(cr, 10, top[f - 67], 38, 44, true);
        } else if (f >= 70 && f <= 72) {
            // Drill from the ceiling, x 10..38, y 0..22.
            box(cr, 12, 0, 24, 6, pal::steelDark, 1);
            static const double len[] = { 12, 17, 22 };
            spikesDown(cr, 14, 34, 5, len[f - 70], pal::steelLight);
            glow(cr, 24, len[f - 70], 6, pal::hot, 0.5);
        } else if (f == 73)
            fallingBlock(cr, 18, 46, 10, 40, true, false);
        else if (f >= 74 && f <= 76) {
            // Spinning shootable gear, band 16..42.
            cairo_save(cr);
            cairo_translate(cr, 24, 29);
            cairo_rotate(cr, (f - 74) * M_PI / 6);
            for (int i = 0; i < 6; ++i) {
                cairo_rotate(cr, M_PI / 3);
                rect(cr, -3, -13, 6, 6, pal::steel);
            }
            cairo_restore(cr);
            ball(cr, 24, 29, 9, pal::steel);
            circle(cr, 24, 29, 3, pal::ink);
        } else if (f >= 77 && f <= 82) {
            // Crusher that comes down from the ceiling: 78..82 reach 16, 24, 32, 40, 48.
            double bottom = f == 77 ? 8 : 8 + (f - 77) * 8;
            line(cr, 24, 0, 24, bottom - 6, pal::steelDark, 6);
            box(cr, 2, bottom - 8, 44, 8, pal::steel, 1);
            spikesDown(cr, 2, 46, bottom - 2, std::min(48.0, bottom), pal::steelLight);
        } else if (f >= 83 && f <= 88) {
            // Piston from the left wall: 84..88 reach 16, 24, 32, 40, 48.
            double right = f == 83 ? 6 : 8 + (f - 83) * 8;
            box(cr, 0, 8, 6, 32, pal::steelDark, 1);
            line(cr, 0, 24, right - 6, 24, pal::steel, 6);
            box(cr, right - 8, 2, 8, 44, pal::steel, 1);
            if (f > 83)
                stripes(cr, right - 7, 4, 6, 40, pal::warnYellow, pal::ink, 3);
        } else if (f >= 89 && f <= 96) {
            static const double hw[] = { 20, 18, 14, 5, 2, 5, 14, 18 };
            static const double hh[] = { 16, 18, 20, 22, 24, 22, 20, 18 };
            bladeSpin(cr, hw[f - 89], hh[f - 89]);
        } else if (f >= 97 && f <= 100) {
            // Heavy guns: 97 fires down, 98 up, 99 left, 100 right.
            static const double ang[] = { M_PI / 2, -M_PI / 2, M_PI, 0 };
            gunBody(cr, ang[f - 97], hex(0x7a3a3a), f == 98, f == 97);
        } else if (f >= 101 && f <= 112) {
            bool second = f >= 107;
            int stage = f - (second ? 107 : 101);
            double level = stage == 0 ? 0.1 : 0.2 + 0.16 * stage;
            if (second)
                electricBall(cr, 4, 2, 44, 46, level);
            else
                electricBall(cr, 2, 4, 46, 44, level);
        } else if (f >= 113 && f <= 118) {
            // Geyser from a floor vent; 115..118 blow over x 4..44, y 32..48. The vent is in
            // every picture, a grille with a lit rim on the floor, so it is seen at rest too.
            box(cr, 6, 39, 36, 9, pal::steel, 2);
            rect(cr, 8, 39.5, 32, 2, pal::steelLight);
            for (int i = 0; i < 5; ++i)
                rect(cr, 10 + i * 6.2, 43, 3, 4, pal::ink);
            if (f >= 114) {
                double top = f == 114 ? 42 : 32 + (118 - f) * 1.5;
                for (int i = 0; i < 5; ++i)
                    circle(cr, 8 + i * 8, top + 4 + (i % 2) * 2, f == 114 ? 2 : 5, hex(0xe0f0ff), 0.85);
                if (f > 114)
                    rect(cr, 6, top + 2, 36, 46 - top - 2, hex(0xc0e0ff), 0.6);
            }
        } else if (f >= 119 && f <= 122)
            walker3(cr, f - 119, false);
        else if (f >= 123 && f <= 126)
            walker3(cr, f - 123, true);
        else if ((f >= 128 && f <= 133) || (f >= 135 && f <= 140))
            hanger(cr, f % 6, f <= 133 ? hex(0x7a4a8a) : hex(0x4a7a8a));
        else if ((f >= 142 && f <= 147) || (f >= 149 && f <= 154))
            drone(cr, 14, 36, f % 6, f <= 147 ? hex(0x8a6a4a) : hex(0x5a8a5a));
        else if (f == 156) {
            // A tall shootable totem.
            box(cr, 14, 0, 20, 48, hex(0x7a5a3a), 3);
            circle(cr, 20, 12, 3, pal::hot);
            circle(cr, 28, 12, 3, pal::hot);
            line(cr, 18, 24, 30, 24, pal::ink, 2);
        } else if (f >= 157 && f <= 163)
            hatch(cr, f - 157);
        else if (f >= 164 && f <= 169) {
            // Laser column: 165..169 kill at half widths 2, 6, 10, 14, 16 about the centre.
            // Its two emitter caps, with their red lenses, are in every picture, so the column
            // is seen at rest too.
            for (double y : { 0.0, 40.0 }) {
                box(cr, 12, y, 24, 8, pal::steel, 2);
                rect(cr, 13, y + (y ? 1 : 5.5), 22, 1.5, pal::steelLight);
                rect(cr, 19, y ? y : y + 4, 10, 4, pal::danger);
            }
            static const double half[] = { 0, 2, 6, 10, 14, 16 };
            if (f > 164) {
                double h = half[f - 164];
                cairo_pattern_t* p = cairo_pattern_create_linear(24 - h, 0, 24 + h, 0);
                cairo_pattern_add_color_stop_rgb(p, 0, pal::danger.r, pal::danger.g, pal::danger.b);
                cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.9, 0.9);
                cairo_pattern_add_color_stop_rgb(p, 1, pal::danger.r, pal::danger.g, pal::danger.b);
                cairo_set_source(cr, p);
                cairo_rectangle(cr, 24 - h, 0, 2 * h, 48);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        } else if (f >= 170 && f <= 175) {
            // Fireball that leaps up from the floor: each picture fills its kill box. The
            // nozzle it leaps from, with its pilot glow, is in every picture, so it is seen at
            // rest too.
            box(cr, 11, 36, 26, 12, pal::steel, 2);
            rect(cr, 12, 36.5, 24, 2, pal::steelLight);
            stripes(cr, 12, 44, 24, 3, pal::warnYellow, pal::ink, 3);
            roundRect(cr, 17, 38.5, 14, 5, 2);
            setRgb(cr, pal::ink);
            cairo_fill(cr);
            glow(cr, 24, 41, 7, pal::flame, 0.8);
            static const double box6[][4] = { { 0, 0, 0, 0 }, { 18, 28, 30, 48 }, { 14, 30, 8, 48 },
                { 14, 30, 4, 40 }, { 12, 32, 0, 34 }, { 12, 32, 0, 16 } };
            if (f > 170) {
                const double* b = box6[f - 170];
                flameRect(cr, b[0], b[2], b[1], b[3], false);
                circle(cr, (b[0] + b[1]) / 2, b[2] + (b[1] - b[0]) / 2, (b[1] - b[0]) / 2 - 1, pal::spark, 0.9);
            }
        } else if (f >= 176 && f <= 180) {
            static const double rad[] = { 5, 8, 10, 12, 14 };
            Rgb c = f >= 179 ? pal::hot : pal::flame;
            glow(cr, 24, 24, rad[f - 176] + 6, c, 0.4);
            ball(cr, 24, 24, rad[f - 176], c);
            circle(cr, 24, 24, rad[f - 176] * 0.4, pal::spark);
        } else if (f >= 181 && f <= 187)
            firePit(cr, f - 181);
        else if (f == 188)
            wreck(cr, hex(0x6a3010));
        else if (f == 190)
            fallingBlock(cr, 24, 38, 4, 44, true, false);
        else if (f == 191)
            fallingBlock(cr, 38, 48, 4, 44, false, true);
        else if (f == 192 || f == 193)
            gunBody(cr, f == 192 ? M_PI : 0, hex(0x8a4a4a), false, false);
        else if (f == 194 || f == 195)
            wreck(cr, hex(0x8a4a4a));
        else if (f >= 196 && f <= 199)
            crawler(cr, f - 196);
        else if (f == 200 || f == 201)
            emitter(cr, f == 201, false);
        else if (f == 281)
            emitter(cr, true, true);
        else if (f == 202 || f == 203) {
            // Vertical gun: a tall barrel pointing up (202) or down (203).
            box(cr, 8, f == 202 ? 36 : 0, 32, 12, pal::steelDark, 2);
            box(cr, 16, f == 202 ? 4 : 10, 16, 34, hex(0x7a6a8a), 2);
            rect(cr, 20, f == 202 ? 2 : 40, 8, 6, pal::ink);
            circle(cr, 24, 24, 3, pal::hot);
        } else if ((f >= 204 && f <= 208) || f == 290) {
            // Spike rising from the floor: 290 and 204 stick out 4 px, 205..208 reach 8, 16, 30, 40.
            double top = f == 290 || f == 204 ? 44 : f == 205 ? 40 : f == 206 ? 32 : f == 207 ? 18 : 8;
            rect(cr, 4, 46, 40, 2, pal::steelDark);
            spikesUp(cr, 6, 42, top, 47, f == 290 ? pal::steel : pal::steelLight);
        } else if (f == 209 || f == 210)
            drawEnergyItem(cr, f == 209, pal::energy, pal::energyDeep);
        else if (f == 216 || f == 217)
            intercom(cr, f == 217);
        else if (f == 219 || f == 220)
            step(cr, f == 219);
        else if (f == 221 || f == 222)
            drawTeleporterPad(cr, f - 221);
        else if (f == 223 || (f >= 234 && f <= 237) || f == 239 || f == 240 || (f >= 256 && f <= 259))
            drawBridge(cr, 0, 48, f);
        else if (f == 224)
            drawBridge(cr, 0, 24, f);
        else if (f == 225) {
            // Half wall: a fence in the right half that stops a hero walking right.
            box(cr, 24, 0, 14, 48, hex(0x7a7a6a), 2);
            for (int y = 6; y < 48; y += 10)
                line(cr, 26, y, 36, y, pal::ink, 1.5);
        } else if (f == 242)
            wreck(cr, hex(0x5a6a3a));
        else if (f == 245)
            drawCheckpoint(cr, true);
        else if (f >= 247 && f <= 254)
            debris(cr, f - 247);
        else if (f == 282) {
            box(cr, 8, 14, 32, 24, hex(0x5a6a3a), 3); // shootable generator box
            circle(cr, 24, 26, 5, pal::energy);
        } else if (f == 283) {
            box(cr, 6, 24, 36, 24, hex(0x5a6a3a), 3);
            circle(cr, 24, 36, 5, pal::energy);
        } else if (f == 292)
            darknessObject(cr);
        else if (f == 293 || f == 294) {
            glow(cr, 24, 24, 16, pal::item, f == 293 ? 0.3 : 0.6);
            box(cr, 16, 16, 16, 16, f == 293 ? pal::itemDeep : pal::item, 4);
        } else
            drawProp(cr, f, 3);
        s.end();
    }
}

} // namespace art
