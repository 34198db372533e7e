// Plane 1: the solid tiles (walls and floors in five materials, thin-wall and half blocks) and
// the backgrounds behind the hero.
#include "art.h"
#include "tiles.h"

#include <cmath>

namespace art {

namespace {

    int solidTheme(int f) { return f < 24 ? 0 : f < 48 ? 1 : f < 72 ? 2 : f < 96 ? 3 : 4; }
    int solidStart(int t) { return t == 0 ? 0 : t == 1 ? 24 : t == 2 ? 48 : t == 3 ? 72 : 96; }

    // Backgrounds are dark and low in contrast, so walls, items and enemies read in front.
    const Theme kBack[8] = {
        { hex(0x1f2a3a), hex(0x34445a), hex(0x121a24), hex(0x6d8aa8) }, // bunker
        { hex(0x2b1f18), hex(0x45342a), hex(0x18110c), hex(0x7a5e44) }, // cave
        { hex(0x15292a), hex(0x27443f), hex(0x0b1718), hex(0x5fc0a0) }, // laboratory
        { hex(0x1b2a42), hex(0x30486a), hex(0x0e1626), hex(0x8fc4f0) }, // ice cavern
        { hex(0x2d1a1a), hex(0x4a2a26), hex(0x190d0d), hex(0xa0604a) }, // brick halls
        { hex(0x252529), hex(0x3c3c44), hex(0x141417), hex(0xc09040) }, // factory
        { hex(0x0c1030), hex(0x1c2450), hex(0x05061a), hex(0xfff2c0) }, // night sky
        { hex(0x25142f), hex(0x3e2450), hex(0x12091a), hex(0xc070ff) }, // strange caverns
    };

    bool rightThinWall(int f) { return f == 7 || f == 31 || f == 52 || f == 75 || f == 102; }
    bool leftThinWall(int f) { return f == 8 || f == 32 || f == 53 || f == 76 || f == 103; }

    // The solid material filling a rectangle. A piece of a block (`outlined`) has an inked edge
    // where it meets the open ground; a whole-cell wall has none, so walls and floors stacked in
    // rows and columns join into one wall.
    void material(cairo_t* cr, const Theme& t, double x, double y, double w, double h, int style, uint32_t seed,
        bool outlined = false)
    {
        rect(cr, x, y, w, h, t.base);
        Rand r(seed);
        switch (style % 6) {
        case 0: // plates
            for (double yy = y; yy < y + h; yy += 24)
                line(cr, x, yy + 0.5, x + w, yy + 0.5, t.dark, 1);
            for (double yy = y + 6; yy < y + h; yy += 24) {
                circle(cr, x + 5, yy, 1.3, t.light);
                circle(cr, x + w - 5, yy, 1.3, t.light);
            }
            break;
        case 1: // bricks
            for (int row = 0; row * 12 < h; ++row) {
                double yy = y + row * 12;
                line(cr, x, yy + 0.5, x + w, yy + 0.5, t.dark, 1);
                for (double xx = x + ((row & 1) ? 12 : 0); xx < x + w; xx += 24)
                    line(cr, xx + 0.5, yy, xx + 0.5, yy + 12, t.dark, 1);
            }
            break;
        case 2: // rough stone
            for (int i = 0; i < 7; ++i) {
                double cx = x + r.range(0, w), cy = y + r.range(0, h);
                circle(cr, cx, cy, r.range(3, 7), mix(t.base, t.dark, 0.45));
                circle(cr, cx - 1, cy - 1, r.range(1, 3), mix(t.base, t.light, 0.35));
            }
            break;
        case 3: // layers, level from edge to edge, so rows of them run on as one wall
            for (double yy : { 7.0, 19.0, 30.0, 41.0 }) {
                line(cr, x, y + yy, x + w, y + yy, mix(t.base, t.dark, 0.55), 1.5);
                line(cr, x, y + yy + 1.5, x + w, y + yy + 1.5, mix(t.base, t.light, 0.3), 1);
            }
            break;
        case 4: // cracked
            line(cr, x + r.range(4, w - 4), y, x + w / 2, y + h / 2, t.dark, 1.5);
            line(cr, x + w / 2, y + h / 2, x + r.range(0, w), y + h, t.dark, 1.5);
            line(cr, x + w / 2, y + h / 2, x + w, y + r.range(0, h), t.dark, 1);
            break;
        default: // slatted grille, edge to edge, so grilles stacked or side by side run on
            for (double yy = y + 3; yy < y + h; yy += 6)
                line(cr, x, yy, x + w, yy, t.dark, 2);
            break;
        }
        if (!outlined)
            return;
        setRgb(cr, pal::ink, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
        cairo_stroke(cr);
    }

    void background(cairo_t* cr, int theme, int v, uint32_t seed)
    {
        const Theme& t = kBack[theme];
        Rand r(seed);
        rect(cr, 0, 0, 48, 48, t.base);
        if (theme == 6) { // night sky: stars on one even dark blue, so rows of it join unseen
            rect(cr, 0, 0, 48, 48, mix(t.dark, t.base, 0.5));
            for (int i = 0; i < 5; ++i)
                circle(cr, r.range(2, 46), r.range(2, 46), r.range(0.4, 1.1), t.accent, r.range(0.4, 1));
            if (v % 5 == 3) {
                circle(cr, 30, 16, 8, hex(0xf0e8c8));
                circle(cr, 34, 13, 7, t.dark);
            }
            return;
        }
        switch (v % 14) {
        case 0:
            break;
        case 1: // panel seams
            line(cr, 0, 24.5, 48, 24.5, t.dark, 1);
            line(cr, 24.5, 0, 24.5, 48, t.dark, 1);
            line(cr, 0, 25.5, 48, 25.5, t.light, 0.5);
            break;
        case 2: // vertical pipe
            rect(cr, 18, 0, 12, 48, t.light);
            rect(cr, 18, 0, 3, 48, lighter(t.light, 0.2));
            rect(cr, 27, 0, 3, 48, t.dark);
            rect(cr, 16, 20, 16, 6, t.dark);
            break;
        case 3: // horizontal pipe
            rect(cr, 0, 30, 48, 10, t.light);
            rect(cr, 0, 30, 48, 2, lighter(t.light, 0.2));
            rect(cr, 0, 38, 48, 2, t.dark);
            rect(cr, 10, 28, 6, 14, t.dark);
            break;
        case 4: { // window to the outside
            rect(cr, 8, 8, 32, 28, t.dark);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 10, 0, 34);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.08, 0.2);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.25, 0.45);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 10, 10, 28, 24);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            circle(cr, 16, 15, 0.8, pal::white);
            circle(cr, 30, 20, 0.6, pal::white);
            line(cr, 24, 10, 24, 34, t.dark, 2);
            break;
        }
        case 5: // grate
            for (double x = 6; x < 44; x += 6)
                line(cr, x, 6, x, 42, t.dark, 2);
            rect(cr, 4, 4, 40, 3, t.light);
            rect(cr, 4, 41, 40, 3, t.light);
            break;
        case 6: // girder cross
            line(cr, 0, 0, 48, 48, t.light, 4);
            line(cr, 48, 0, 0, 48, t.light, 4);
            line(cr, 0, 2, 48, 2, t.light, 4);
            line(cr, 0, 46, 48, 46, t.light, 4);
            break;
        case 7: // hanging cables
            for (int i = 0; i < 3; ++i) {
                double x0 = r.range(0, 48);
                setRgb(cr, mix(t.dark, t.accent, 0.2 * i));
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, x0, 0);
                cairo_curve_to(cr, x0 + 10, 20, x0 - 10, 30, x0 + r.range(-8, 8), 48);
                cairo_stroke(cr);
            }
            break;
        case 8: // wall lamp
            rect(cr, 18, 14, 12, 8, t.dark);
            glow(cr, 24, 24, 16, t.accent, 0.35);
            rect(cr, 20, 22, 8, 3, lighter(t.accent, 0.4));
            break;
        case 9: // console screen
            rect(cr, 8, 10, 32, 22, t.dark);
            rect(cr, 10, 12, 28, 18, darker(t.accent, 0.6));
            for (int i = 0; i < 4; ++i)
                rect(cr, 12, 14 + i * 4, r.range(6, 24), 2, t.accent, 0.7);
            break;
        case 10: // old bricks
            for (int row = 0; row < 4; ++row)
                for (int xx = (row & 1) ? -12 : 0; xx < 48; xx += 24)
                    rect(cr, xx + 1, row * 12 + 1, 22, 10, mix(t.base, t.light, r.range(0.1, 0.4)));
            break;
        case 11: // cracks
            line(cr, r.range(0, 48), 0, 24, 24, t.dark, 1);
            line(cr, 24, 24, r.range(0, 48), 48, t.dark, 1);
            break;
        case 12: // column
            rect(cr, 14, 0, 20, 48, t.light);
            rect(cr, 14, 0, 4, 48, lighter(t.light, 0.15));
            rect(cr, 30, 0, 4, 48, t.dark);
            break;
        default: { // a damp stain with a drip: soft-edged, it fades out well inside the cell,
            // so the cell's border meets its neighbours wherever it stands
            double cx = r.range(18, 30), cy = r.range(16, 26);
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 15);
            cairo_pattern_add_color_stop_rgba(p, 0, t.dark.r, t.dark.g, t.dark.b, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, t.dark.r, t.dark.g, t.dark.b, 0.0);
            cairo_set_source(cr, p);
            cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            line(cr, cx + 2, cy + 6, cx + 2, cy + 16, t.dark, 1.5, 0.5);
            circle(cr, cx + 2, cy + 17.5, 1.5, t.accent, 0.35);
            break;
        }
        }
    }

    void solidTile(cairo_t* cr, int f)
    {
        int t = solidTheme(f);
        const Theme& th = kSolid[t];
        int v = f - solidStart(t);
        uint32_t seed = uint32_t(f) * 977u + 13u;
        if (rightThinWall(f) || leftThinWall(f)) {
            // A block as solid as its neighbours (all of it stops the hero), in its material's
            // plainest texture, so it sits in a wall or at the end of a floor alike; its
            // thin-wall side is marked by a lit band along that edge.
            static const int plain[5] = { 0, 2, 3, 0, 1 };
            bool right = rightThinWall(f);
            double x = right ? 40 : 0;
            material(cr, th, 0, 0, 48, 48, plain[t], seed);
            rect(cr, x, 0, 8, 48, th.light, 0.45);
            line(cr, right ? 40.5 : 7.5, 0, right ? 40.5 : 7.5, 48, th.dark, 1);
            rect(cr, right ? 44 : 2.5, 1.5, 1.5, 45, th.light);
            return;
        }
        switch (v % 8) {
        case 0:
            material(cr, th, 0, 0, 48, 48, v / 8, seed);
            break;
        // Floors and ceilings are the wall's material in their own textures: a tile is drawn
        // the same whatever stands above or below it, so a lit lip, grass or drips on it would
        // show again at every cell of a wall built of it. An open top reads as a floor by the
        // ground above it; grass on it is the foreground's.
        case 1: // floor
            material(cr, th, 0, 0, 48, 48, v / 8 + 1, seed);
            break;
        case 2: // ceiling
            material(cr, th, 0, 0, 48, 48, v / 8 + 2, seed);
            break;
        case 3: // face to the left
            material(cr, th, 0, 0, 48, 48, v / 8 + 3, seed);
            rect(cr, 0, 0, 5, 48, th.light);
            break;
        case 4: // face to the right
            material(cr, th, 0, 0, 48, 48, v / 8 + 3, seed);
            rect(cr, 43, 0, 5, 48, th.dark);
            break;
        case 5: // floor corner, left
            material(cr, th, 0, 0, 48, 48, v / 8, seed);
            rect(cr, 0, 0, 5, 48, th.light);
            break;
        case 6: // floor corner, right
            material(cr, th, 0, 0, 48, 48, v / 8, seed);
            rect(cr, 43, 0, 5, 48, th.dark);
            break;
        default: // accented block: warning stripes, rivets, crystals or mortar
            material(cr, th, 0, 0, 48, 48, v / 8 + 4, seed);
            if (t == 0)
                stripes(cr, 2, 38, 44, 8, pal::warnYellow, pal::ink, 5);
            else if (t == 3)
                for (int i = 0; i < 3; ++i) {
                    setRgb(cr, th.accent, 0.8);
                    cairo_move_to(cr, 10 + i * 14, 40);
                    cairo_line_to(cr, 14 + i * 14, 18);
                    cairo_line_to(cr, 18 + i * 14, 40);
                    cairo_fill(cr);
                }
            else
                for (int i = 0; i < 4; ++i)
                    circle(cr, 8 + i * 11, 24, 2, th.accent);
            break;
        }
    }

    // Half blocks 159 to 162: a piece of bunker metal over the background (top 26 px, the top
    // left quarter, the right half, the left half). The open part is the plain bunker ground
    // of frame 128, so a half block in a plain room shows no seams around it.
    void halfBlock(cairo_t* cr, int f)
    {
        background(cr, 0, 0, uint32_t(f));
        const Theme& th = kSolid[0];
        switch (f) {
        case 159:
            material(cr, th, 0, 0, 48, 26, 0, 159, true);
            rect(cr, 0, 0, 48, 5, th.light);
            break;
        case 160:
            material(cr, th, 0, 0, 24, 26, 0, 160, true);
            rect(cr, 0, 0, 24, 5, th.light);
            break;
        case 161:
            material(cr, th, 24, 0, 24, 48, 0, 161, true);
            rect(cr, 24, 0, 24, 5, th.light);
            break;
        default:
            material(cr, th, 0, 0, 24, 48, 0, 162, true);
            rect(cr, 0, 0, 24, 5, th.light);
            break;
        }
    }

} // namespace

void drawPlan1(Sheet& s)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        if (f < 128)
            solidTile(cr, f);
        else if (f >= 159 && f <= 162)
            halfBlock(cr, f);
        else {
            int k = (f - 128) / 38;
            background(cr, k, (f - 128) % 38, uint32_t(f) * 31u);
        }
        s.end();
        s.grain(f, f < 128 ? 0.08 : 0.05, uint32_t(f) + 7u);
    }
}

} // namespace art
