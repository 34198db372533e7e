// Plane 3, the enemies and the things the hero shoots at: the three walker families, the flyer,
// drones and hangers, and the shootable targets (crates, the gear, the totem, generator boxes).
#include "plane3.h"

#include <cmath>

namespace art::plane3 {

namespace {

    // Family 1: a two-legged walker with a domed head; `phase` 0..11 runs the stride.
    void walker1(cairo_t* cr, int phase, bool right, bool hold)
    {
        // The stride offset swings up to 7 px over 12 phases (sin of phase·30°); phase 3 gives 7
        // and phase 9 gives -7. Holding keeps the legs together.
        double a = hold ? 0 : std::sin(phase * M_PI / 6) * 7;
        double dir = right ? 1 : -1;
        // Each leg runs in two segments from the hip at (24,30) through a knee at y 39 to the foot
        // at y 46. It is drawn wide in ink and then narrower in colour, which gives an outline.
        // The foot is nudged 2 px toward the facing side.
        auto leg = [&](double dx, Rgb c) {
            line(cr, 24, 30, 24 + dx * 0.6, 39, pal::ink, 5);
            line(cr, 24 + dx * 0.6, 39, 24 + dx, 46, pal::ink, 5);
            line(cr, 24, 30, 24 + dx * 0.6, 39, c, 3);
            line(cr, 24 + dx * 0.6, 39, 24 + dx, 46, c, 3);
            box(cr, 24 + dx - 4 + dir * 2, 44, 9, 4, c, 1, 1);
        };
        // The back leg is drawn first, in the deeper colour, so the front leg covers it.
        leg(-a, pal::enemyDeep);
        leg(a, pal::enemy);
        cairo_new_path(cr);
        // The arc from π to 2π is the top half of the circle; it is closed along y 30 to make the
        // domed head.
        cairo_arc(cr, 24, 24, 12, M_PI, 2 * M_PI);
        cairo_line_to(cr, 36, 30);
        cairo_line_to(cr, 12, 30);
        cairo_close_path(cr);
        fillOutlined(cr, pal::enemy, 1.5);
        // The eye sits 6 px toward the way the walker faces and glows brighter while it holds.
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
        // The barrel tip moves up 1 px on odd phases.
        line(cr, 24, 19, 24 + dir * 20, 17 - phase % 2, pal::ink, 4);
        line(cr, 24, 19, 24 + dir * 19, 17 - phase % 2, pal::steelLight, 2);
        circle(cr, 24 + dir * 4, 18, 2, pal::spark);
    }

    // Family 3: a hunched beast with a glowing maw.
    void walker3(cairo_t* cr, int phase, bool right)
    {
        double dir = right ? 1 : -1;
        // On odd phases the body rises 2 px. b moves the body, spines, maw and eye together.
        double b = (phase % 2) * 2;
        for (int i = 0; i < 2; ++i) {
            // The legs stand at ±8 px from the centre and step 4 px in opposite directions,
            // because (phase + i) % 2 differs between them.
            double lx = 24 + (i ? 8 : -8) + ((phase + i) % 2 ? 4 : -4) * dir;
            line(cr, lx, 38, lx, 48, pal::ink, 5);
            line(cr, lx, 38, lx, 47, hex(0x5a7a2a), 3);
        }
        cairo_save(cr);
        // The scale squashes the circle into a 16 by 12 ellipse. The path survives the restore, so
        // the outline is drawn at normal width.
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
        // The whole body tilts 0.15 rad toward its heading, about (24,26).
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

    void drone(cairo_t* cr, double top, double bottom, int phase, Rgb c)
    {
        // A small floating drone inside its hit band [top, bottom].
        double cy = (top + bottom) / 2, r = std::min(12.0, (bottom - top) / 2);
        // The rotor bar tilts one way on even phases and the other way on odd ones. r is at most
        // 12 and at most half the band.
        line(cr, 24 - r - 4, cy - 2 + (phase % 2) * 2, 24 + r + 4, cy - 2 - (phase % 2) * 2, pal::steelLight, 2);
        ball(cr, 24, cy, r, c);
        // The eye steps -3, 0, +3 px as phase % 3 goes 0, 1, 2.
        circle(cr, 24 + ((phase % 3) - 1) * 3, cy, r * 0.35, pal::hot);
    }

    void hanger(cairo_t* cr, int phase, Rgb c)
    {
        // A thing hanging from the ceiling over y 0 .. 28, swinging with `phase`.
        double sw = std::sin(phase * M_PI / 3) * 5;
        // The cord and body swing by sin(phase·60°)·5; phase 1 gives about 4.3 px.
        line(cr, 24, 0, 24 + sw, 12, pal::ink, 2);
        box(cr, 14 + sw, 10, 20, 16, c, 5);
        circle(cr, 20 + sw, 18, 2, pal::spark);
        circle(cr, 28 + sw, 18, 2, pal::spark);
    }

} // namespace

// Draws frame f when it is an enemy or shootable target and returns true; for any other frame it
// draws nothing and returns false.
bool enemy(cairo_t* cr, int f)
{
    if (f >= 1 && f <= 13) {
        // Left-facing frames 1 to 13 take phases 0 to 12, and frame 1 is the held pose. Phase 12
        // gives the same sine as phase 0.
        walker1(cr, f - 1, false, f == 1);
    } else if (f >= 14 && f <= 26) {
        // Right-facing frames 14 to 25 take phases 0 to 11, frame 25 is held and frame 26 reuses
        // phase 0.
        walker1(cr, f == 26 ? 0 : f - 14, true, f == 25);
    } else if (f == 27 || f == 28) {
        flyer(cr, f == 27);
    } else if (f == 43 || f == 44 || f == 45) {
        drone(cr, 14, 30, f - 43, hex(0x6a7a8a));
    } else if (f == 48 || f == 49) {
        box(cr, 6, 2, 36, 44, f == 48 ? hex(0x8a6034) : hex(0x6a7a3a), 3); // shootable crate
        line(cr, 6, 24, 42, 24, pal::ink, 1.5);
        stripes(cr, 10, 6, 28, 6, pal::warnYellow, pal::ink, 4);
    } else if (f >= 55 && f <= 58) {
        walker2(cr, f - 55, true);
    } else if (f >= 59 && f <= 62) {
        walker2(cr, f - 59, false);
    } else if (f >= 74 && f <= 76) {
        // Spinning shootable gear, band 16..42.
        cairo_save(cr);
        cairo_translate(cr, 24, 29);
        // Each frame turns the gear 30°. The teeth repeat every 60°, so frame 76 looks the same as
        // frame 74.
        cairo_rotate(cr, (f - 74) * M_PI / 6);
        for (int i = 0; i < 6; ++i) {
            cairo_rotate(cr, M_PI / 3);
            rect(cr, -3, -13, 6, 6, pal::steel);
        }
        cairo_restore(cr);
        ball(cr, 24, 29, 9, pal::steel);
        circle(cr, 24, 29, 3, pal::ink);
    } else if (f >= 119 && f <= 122) {
        walker3(cr, f - 119, false);
    } else if (f >= 123 && f <= 126) {
        walker3(cr, f - 123, true);
    } else if ((f >= 128 && f <= 133) || (f >= 135 && f <= 140)) {
        // f % 6 gives phases 2 to 5 then 0, 1 for 128 to 133, and 3 to 5 then 0 to 2 for 135 to
        // 140. The swing repeats every 6 phases.
        hanger(cr, f % 6, f <= 133 ? hex(0x7a4a8a) : hex(0x4a7a8a));
    } else if ((f >= 142 && f <= 147) || (f >= 149 && f <= 154)) {
        // The drone uses phase % 2 and phase % 3, which both repeat within f % 6.
        drone(cr, 14, 36, f % 6, f <= 147 ? hex(0x8a6a4a) : hex(0x5a8a5a));
    } else if (f == 156) {
        // A tall shootable totem.
        box(cr, 14, 0, 20, 48, hex(0x7a5a3a), 3);
        circle(cr, 20, 12, 3, pal::hot);
        circle(cr, 28, 12, 3, pal::hot);
        line(cr, 18, 24, 30, 24, pal::ink, 2);
    } else if (f == 282) {
        box(cr, 8, 14, 32, 24, hex(0x5a6a3a), 3); // shootable generator box
        circle(cr, 24, 26, 5, pal::energy);
    } else if (f == 283) {
        // This frame is the generator box of frame 282 drawn lower, resting on the bottom edge (y
        // 24 to 48).
        box(cr, 6, 24, 36, 24, hex(0x5a6a3a), 3);
        circle(cr, 24, 36, 5, pal::energy);
    } else
        return false;
    return true;
}

} // namespace art::plane3
