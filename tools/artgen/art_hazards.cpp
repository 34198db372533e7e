// Plane 3, the traps and hazards: spark gaps, mines, fire columns and jets, floor spikes,
// drills, crushers, pistons, blades, electric balls, geysers, lasers, fireballs and fire pits;
// each is drawn over the box in which it kills.
#include "plane3.h"

#include <algorithm>
#include <cmath>

namespace art::plane3 {

namespace {

    void flameRect(cairo_t* cr, double x0, double y0, double x1, double y1, bool vertical)
    {
        cairo_pattern_t* p
            = vertical ? cairo_pattern_create_linear(x0, 0, x1, 0) : cairo_pattern_create_linear(0, y0, 0, y1);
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

} // namespace

void spikesUp(cairo_t* cr, double x0, double x1, double top, double bottom, Rgb c)
{
    spikes(cr, x0, x1, bottom, top, c);
}

void spikesDown(cairo_t* cr, double x0, double x1, double top, double bottom, Rgb c)
{
    spikes(cr, x0, x1, top, bottom, c);
}

namespace {

    // A row of n sharp floor spikes on the line y = base, tips at y = tip: steel blades lit
    // on their left faces, shaded on their right, red from `redFrom` of their height to the
    // points, so they read as blades from across the room and not as rivets.
    void sharpSpikes(cairo_t* cr, double x0, double x1, double base, double tip, int n, double redFrom = 0.75)
    {
        double w = (x1 - x0) / n;
        for (int i = 0; i < n; ++i) {
            double l = x0 + i * w + 0.5, r = x0 + (i + 1) * w - 0.5, m = (l + r) / 2;
            cairo_pattern_t* p = cairo_pattern_create_linear(0, base, 0, tip);
            cairo_pattern_add_color_stop_rgb(p, 0, pal::steel.r, pal::steel.g, pal::steel.b);
            cairo_pattern_add_color_stop_rgb(
                p, std::max(0.05, redFrom - 0.35), pal::steelLight.r, pal::steelLight.g, pal::steelLight.b);
            cairo_pattern_add_color_stop_rgb(p, redFrom, pal::hot.r, pal::hot.g, pal::hot.b);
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

    // A spinning saw blade seen at an angle: a steel disc ringed with hooked teeth whose points
    // touch the edges of the box in which it kills, x0..x1 by y0..y1, with a red warning ring
    // and hub; `turn` moves the teeth on as it spins.
    void sawBlade(cairo_t* cr, double x0, double x1, double y0, double y1, int turn)
    {
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const double hw = (x1 - x0) / 2 - 0.75, hh = (y1 - y0) / 2 - 0.75; // room for the outline
        auto ellipse = [&](double r) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, hw, hh);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
        };
        constexpr int kTeeth = 12;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, hw, hh);
        for (int i = 0; i < kTeeth; ++i) {
            double a = (i + turn * 0.33) * 2 * M_PI / kTeeth, da = M_PI / kTeeth, r0 = 0.74;
            if (i == 0)
                cairo_move_to(cr, std::cos(a - da) * r0, std::sin(a - da) * r0);
            else
                cairo_line_to(cr, std::cos(a - da) * r0, std::sin(a - da) * r0);
            cairo_line_to(cr, std::cos(a + da * 0.6), std::sin(a + da * 0.6));
            cairo_line_to(cr, std::cos(a + da) * r0, std::sin(a + da) * r0);
        }
        cairo_close_path(cr);
        cairo_restore(cr);
        setRgb(cr, pal::steelLight);
        cairo_fill_preserve(cr);
        setRgb(cr, pal::ink);
        cairo_set_line_width(cr, 1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_stroke(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        ellipse(0.72);
        setRgb(cr, pal::steel);
        cairo_fill(cr);
        ellipse(0.5);
        setRgb(cr, pal::danger);
        cairo_set_line_width(cr, std::min(3.0, std::max(1.0, std::min(hw, hh) * 0.15)));
        cairo_stroke(cr);
        circle(cr, cx, cy, std::min(3.0, std::min(hw, hh) * 0.3 + 0.5), pal::ink);
    }

    // Spikes that stir in the floor: a striped plate along the bottom with steel blades whose
    // points, red, stand in the bottom 8 px where they kill, leaning as they stir.
    void stirringSpikes(cairo_t* cr, int phase)
    {
        rect(cr, 0, 46, 48, 2, pal::steelDark);
        stripes(cr, 0, 46, 48, 2, pal::warnYellow, pal::ink, 3);
        static const double tip[] = { 41.5, 41, 40.5, 41 };
        sharpSpikes(cr, 0.5, 47.5, 46.5, tip[phase & 3], 5, 0.4);
    }

    // Crystal spikes: a bed of long glassy shards along the floor, red at their points, that
    // kill from y 30 down; they glint in turn.
    void crystalSpikes(cairo_t* cr, int phase)
    {
        struct Shard {
            double x, w, tip, lean;
        };
        const Shard shards[] = { { 3, 8, 36, -1 }, { 10, 10, 31, 1 }, { 18, 9, 34, -2 }, { 25, 11, 30.5, 0 },
            { 33, 9, 33, 2 }, { 40, 8, 31.5, -1 } };
        rect(cr, 0, 44, 48, 4, hex(0x3a2a40));
        int i = 0;
        for (const Shard& k : shards) {
            double l = k.x - 1, r = k.x + k.w, m = (l + r) / 2 + k.lean;
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 47, 0, k.tip);
            Rgb body = i % 2 ? hex(0xc05ad8) : hex(0xe070a0);
            cairo_pattern_add_color_stop_rgba(p, 0, body.r, body.g, body.b, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.75, 0.85, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, pal::hot.r, pal::hot.g, pal::hot.b, 1);
            cairo_move_to(cr, l, 47);
            cairo_line_to(cr, m, k.tip);
            cairo_line_to(cr, r, 47);
            cairo_close_path(cr);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setRgb(cr, pal::ink);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            line(cr, m, k.tip + 2, (l + m) / 2 + 1, 46, pal::white, 1, i == phase % 6 ? 0.95 : 0.45);
            ++i;
        }
        if (phase > 0)
            glow(cr, 8 + phase * 10, 36, 5, pal::white, 0.5);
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

    void sparkGap(cairo_t* cr, int f)
    {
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
    }

    void laserColumn(cairo_t* cr, int f)
    {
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
    }

    // What stands in or rises from the floor: spikes, jets, vents, fireballs, fire pits.
    bool floorHazard(cairo_t* cr, int f)
    {
        if (f >= 33 && f <= 36) {
            stirringSpikes(cr, f - 33);
        } else if (f >= 64 && f <= 66) {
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
            static const double box6[][4] = { { 0, 0, 0, 0 }, { 18, 28, 30, 48 }, { 14, 30, 8, 48 }, { 14, 30, 4, 40 },
                { 12, 32, 0, 34 }, { 12, 32, 0, 16 } };
            if (f > 170) {
                const double* b = box6[f - 170];
                flameRect(cr, b[0], b[2], b[1], b[3], false);
                circle(cr, (b[0] + b[1]) / 2, b[2] + (b[1] - b[0]) / 2, (b[1] - b[0]) / 2 - 1, pal::spark, 0.9);
            }
        } else if (f >= 181 && f <= 187) {
            firePit(cr, f - 181);
        } else if (f >= 196 && f <= 199) {
            crystalSpikes(cr, f - 196);
        } else if ((f >= 204 && f <= 208) || f == 290) {
            // Spikes rising from the floor over x 6..42: 290 and 204 stick out 4 px, 205..208 reach
            // 8, 16, 30, 40, as high as they kill; the blades of the floor spikes on a plate striped
            // in warning colours, so they read as spikes even when they are down.
            double top = f == 290 || f == 204 ? 44 : f == 205 ? 40 : f == 206 ? 32 : f == 207 ? 18 : 8;
            rect(cr, 6, 46, 36, 2, pal::steelDark);
            stripes(cr, 6, 46, 36, 2, pal::warnYellow, pal::ink, 3);
            sharpSpikes(cr, 6.5, 41.5, 46.5, top + 1, 5, top >= 40 ? 0.4 : 0.75); // odd: a point stands in the middle
        } else
            return false;
        return true;
    }

    // What strikes across the cell: spark gaps, fire columns, drills, crushers, pistons, blades,
    // electric balls, lasers and balls of flame.
    bool cellHazard(cairo_t* cr, int f)
    {
        if (f >= 29 && f <= 32) {
            sparkGap(cr, f);
        } else if (f >= 37 && f <= 41) {
            // Fire column growing from the cell centre: 38..41 kill at half widths 10, 12, 14, 16.
            box(cr, 16, 42, 16, 6, pal::steelDark, 1);
            if (f > 37) {
                static const double half[] = { 0, 10, 12, 14, 16 };
                double h = half[f - 37];
                flameRect(cr, 24 - h, 0, 24 + h, 48, true);
            } else
                glow(cr, 24, 42, 6, pal::flame, 0.6);
        } else if (f >= 70 && f <= 72) {
            // Drill from the ceiling, x 10..38, y 0..22.
            box(cr, 12, 0, 24, 6, pal::steelDark, 1);
            static const double len[] = { 12, 17, 22 };
            spikesDown(cr, 14, 34, 5, len[f - 70], pal::steelLight);
            glow(cr, 24, len[f - 70], 6, pal::hot, 0.5);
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
            // Saw blades: each picture fills the box in which it kills, as the blade turns from
            // face-on to edge-on and back.
            static const double kill[][4] = { { 4, 44, 8, 40 }, { 6, 42, 6, 42 }, { 10, 38, 4, 44 }, { 18, 28, 2, 46 },
                { 22, 26, 0, 48 }, { 18, 28, 2, 46 }, { 10, 38, 4, 44 }, { 6, 42, 6, 42 } };
            const double* b = kill[f - 89];
            sawBlade(cr, b[0], b[1], b[2], b[3], f - 89);
        } else if (f >= 101 && f <= 112) {
            bool second = f >= 107;
            int stage = f - (second ? 107 : 101);
            double level = stage == 0 ? 0.1 : 0.2 + 0.16 * stage;
            if (second)
                electricBall(cr, 4, 2, 44, 46, level);
            else
                electricBall(cr, 2, 4, 46, 44, level);
        } else if (f >= 164 && f <= 169) {
            laserColumn(cr, f);
        } else if (f >= 176 && f <= 180) {
            static const double rad[] = { 5, 8, 10, 12, 14 };
            Rgb c = f >= 179 ? pal::hot : pal::flame;
            glow(cr, 24, 24, rad[f - 176] + 6, c, 0.4);
            ball(cr, 24, 24, rad[f - 176], c);
            circle(cr, 24, 24, rad[f - 176] * 0.4, pal::spark);
        } else
            return false;
        return true;
    }

} // namespace

bool hazard(cairo_t* cr, int f) { return floorHazard(cr, f) || cellHazard(cr, f); }

} // namespace art::plane3
