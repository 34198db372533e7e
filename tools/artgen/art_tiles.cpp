// Room tiles: plane 1 (walls and backgrounds), plane 2 (tiles and fixed items) and plane 4 (the
// foreground, its patrol markers, timed hazard and status icons).
#include "art.h"

#include <cmath>
#include <string>

namespace art {

namespace {

    // Four colours per material. base is the fill. light is used for lit edges, lips and
    // highlights. dark is used for seams, shadows and inner lines. accent is used for small
    // details such as moss, crystals, rivets, cable tints and lamp light.
    struct Theme {
        Rgb base, light, dark, accent;
    };

    // Solid tiles come in five families of frames; each reads as one material.
    const Theme kSolid[5] = {
        { hex(0x56657a), hex(0x92a6bb), hex(0x2a3340), hex(0xd8a640) }, // 0-23 bunker metal
        { hex(0x7a5a40), hex(0xab8764), hex(0x44301f), hex(0x68963c) }, // 24-47 rock with moss
        { hex(0x3d6d57), hex(0x72ab8d), hex(0x1f382d), hex(0xa6f5cf) }, // 48-71 laboratory
        { hex(0x6d93c0), hex(0xc6e0f6), hex(0x385276), hex(0xeef8ff) }, // 72-95 ice
        { hex(0x8a4335), hex(0xc26c50), hex(0x482018), hex(0xd4b08a) }, // 96-127 brick
    };
    // Maps a plane-1 frame to its kSolid family using fixed bounds of 24 frames. Every frame from
    // 96 up is brick. Example: frame 57 gives 2 (laboratory) and frame 100 gives 4.
    int solidTheme(int f) { return f < 24 ? 0 : f < 48 ? 1 : f < 72 ? 2 : f < 96 ? 3 : 4; }
    // Gives the first frame of a family, so f - solidStart(solidTheme(f)) is the frame's variant
    // inside its family. Example: frame 57 is variant 57 - 48 = 9.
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

    // One right and one left thin-wall frame per family, each left frame one above its right
    // frame. solidTile tests these before its variant switch, so they replace whatever role the
    // variant would give.
    bool rightThinWall(int f) { return f == 7 || f == 31 || f == 52 || f == 75 || f == 102; }
    bool leftThinWall(int f) { return f == 8 || f == 32 || f == 53 || f == 76 || f == 103; }

    // The solid material filling a rectangle, with its outline and lit top edge.
    void material(cairo_t* cr, const Theme& t, double x, double y, double w, double h, int style, uint32_t seed)
    {
        // The base fill comes first, so every texture below and the final outline draw on top of
        // it.
        rect(cr, x, y, w, h, t.base);
        // Only the rough-stone and cracked styles draw from r. The same seed therefore always
        // gives the same pits and cracks, and a frame redraws identically.
        Rand r(seed);
        // The style wraps modulo 6, so callers may pass any offset. Example: a brick variant 31
        // asks for 31 / 8 + 4 = 7, which draws style 1, bricks.
        switch (style % 6) {
        case 0: // plates
            // Horizontal seams every 24 px, offset by half a pixel so a 1 px line covers one pixel
            // row instead of blurring over two.
            for (double yy = y; yy < y + h; yy += 24)
                line(cr, x, yy + 0.5, x + w, yy + 0.5, t.dark, 1);
            // Two rivets per plate, 5 px in from each side edge and 6 px below each seam.
            for (double yy = y + 6; yy < y + h; yy += 24) {
                circle(cr, x + 5, yy, 1.3, t.light);
                circle(cr, x + w - 5, yy, 1.3, t.light);
            }
            break;
        case 1: // bricks
            // Rows are 12 px high and continue while the row's top lies inside the rectangle.
            // Vertical joints are 24 px apart and move 12 px on odd rows, so the joints alternate
            // like laid bricks.
            for (int row = 0; row * 12 < h; ++row) {
                double yy = y + row * 12;
                line(cr, x, yy + 0.5, x + w, yy + 0.5, t.dark, 1);
                for (double xx = x + ((row & 1) ? 12 : 0); xx < x + w; xx += 24)
                    line(cr, xx + 0.5, yy, xx + 0.5, yy + 12, t.dark, 1);
            }
            break;
        case 2: // rough stone
            // Seven random pits. Each is a dark blot with a smaller, lighter spot 1 px up and to
            // the left, so it reads as lit from the top left.
            for (int i = 0; i < 7; ++i) {
                double cx = x + r.range(0, w), cy = y + r.range(0, h);
                circle(cr, cx, cy, r.range(3, 7), mix(t.base, t.dark, 0.45));
                circle(cr, cx - 1, cy - 1, r.range(1, 3), mix(t.base, t.light, 0.35));
            }
            break;
        case 3: // panel with a recess
            // A darker inset 6 px from each edge, with light lines on its bottom and right edges
            // to give the recess depth.
            rect(cr, x + 6, y + 6, w - 12, h - 12, mix(t.base, t.dark, 0.3));
            line(cr, x + 6, y + h - 6, x + w - 6, y + h - 6, t.light, 1);
            line(cr, x + w - 6, y + 6, x + w - 6, y + h - 6, t.light, 1);
            break;
        case 4: // cracked
            // Three cracks meet at the rectangle's centre: one from a random point on the top
            // edge, one to a random point on the bottom edge and one to a random point on the
            // right edge.
            line(cr, x + r.range(4, w - 4), y, x + w / 2, y + h / 2, t.dark, 1.5);
            line(cr, x + w / 2, y + h / 2, x + r.range(0, w), y + h, t.dark, 1.5);
            line(cr, x + w / 2, y + h / 2, x + w, y + r.range(0, h), t.dark, 1);
            break;
        default: // vent grille
            // Slats 5 px apart, starting 8 px down and stopping more than 6 px above the bottom. A
            // 48 px block gets seven, at y 8, 13 and so on to 38.
            for (double yy = y + 8; yy < y + h - 6; yy += 5)
                line(cr, x + 8, yy, x + w - 8, yy, t.dark, 2);
            break;
        }
        // The outline is inset by 0.75 so the 1.5 px stroke lies wholly inside the rectangle and
        // is not clipped at the cell edge.
        setRgb(cr, pal::ink, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5);
        cairo_stroke(cr);
    }

    // Draws one 48 px background cell. theme picks the kBack entry, v picks the motif and seed
    // drives the random details.
    void background(cairo_t* cr, int theme, int v, uint32_t seed)
    {
        // theme must be a valid kBack index, from 0 to 7.
        const Theme& t = kBack[theme];
        Rand r(seed);
        // Plain base first. Motifs that draw nothing, such as variant 0, leave just this fill.
        rect(cr, 0, 0, 48, 48, t.base);
        // Theme 6 returns early, so the motif switch below never applies to night-sky cells.
        if (theme == 6) { // night sky: stars on one even dark blue, so rows of it join unseen
            rect(cr, 0, 0, 48, 48, mix(t.dark, t.base, 0.5));
            for (int i = 0; i < 5; ++i)
                circle(cr, r.range(2, 46), r.range(2, 46), r.range(0.4, 1.1), t.accent, r.range(0.4, 1));
            // One variant in five gets a crescent moon: a pale disc partly covered by a dark disc
            // offset up and to the right.
            if (v % 5 == 3) {
                circle(cr, 30, 16, 8, hex(0xf0e8c8));
                circle(cr, 34, 13, 7, t.dark);
            }
            return;
        }
        // Fourteen motifs, chosen by v modulo 14. Example: variant 15 draws case 1, panel seams.
        switch (v % 14) {
        // Variant 0 is the plain ground. halfBlock uses it as its open part.
        case 0:
            break;
        case 1: // panel seams
            // Seams along both centre lines, with a thin light line just below the horizontal one
            // as a lit edge.
            line(cr, 0, 24.5, 48, 24.5, t.dark, 1);
            line(cr, 24.5, 0, 24.5, 48, t.dark, 1);
            line(cr, 0, 25.5, 48, 25.5, t.light, 0.5);
            break;
        case 2: // vertical pipe
            // A vertical pipe: a lighter strip on the left and a dark strip on the right shade it
            // as round, and a wider dark band across it is a clamp.
            rect(cr, 18, 0, 12, 48, t.light);
            rect(cr, 18, 0, 3, 48, lighter(t.light, 0.2));
            rect(cr, 27, 0, 3, 48, t.dark);
            rect(cr, 16, 20, 16, 6, t.dark);
            break;
        case 3: // horizontal pipe
            // The same shading turned horizontal: a light top strip, a dark bottom strip and a
            // vertical dark clamp band.
            rect(cr, 0, 30, 48, 10, t.light);
            rect(cr, 0, 30, 48, 2, lighter(t.light, 0.2));
            rect(cr, 0, 38, 48, 2, t.dark);
            rect(cr, 10, 28, 6, 14, t.dark);
            break;
        case 4: { // window to the outside
            rect(cr, 8, 8, 32, 28, t.dark);
            // The window's sky uses fixed blues rather than theme colours, so every theme looks
            // out on the same night.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 10, 0, 34);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.08, 0.2);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.25, 0.45);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 10, 10, 28, 24);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            circle(cr, 16, 15, 0.8, pal::white);
            circle(cr, 30, 20, 0.6, pal::white);
            // A centre mullion splits the pane in two.
            line(cr, 24, 10, 24, 34, t.dark, 2);
            break;
        }
        case 5: // grate
            // Seven vertical bars at x 6 to 42, between a light top rail and a light bottom rail.
            for (double x = 6; x < 44; x += 6)
                line(cr, x, 6, x, 42, t.dark, 2);
            rect(cr, 4, 4, 40, 3, t.light);
            rect(cr, 4, 41, 40, 3, t.light);
            break;
        case 6: // girder cross
            // Both diagonals plus a top flange and a bottom flange, all 4 px wide.
            line(cr, 0, 0, 48, 48, t.light, 4);
            line(cr, 48, 0, 0, 48, t.light, 4);
            line(cr, 0, 2, 48, 2, t.light, 4);
            line(cr, 0, 46, 48, 46, t.light, 4);
            break;
        case 7: // hanging cables
            for (int i = 0; i < 3; ++i) {
                // Each cable starts at a random x on the top edge, swings as a curve and ends
                // within 8 px of that x on the bottom edge.
                double x0 = r.range(0, 48);
                // Each later cable shifts 20 % further from dark toward accent, so the three
                // cables differ in shade.
                setRgb(cr, mix(t.dark, t.accent, 0.2 * i));
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, x0, 0);
                cairo_curve_to(cr, x0 + 10, 20, x0 - 10, 30, x0 + r.range(-8, 8), 48);
                cairo_stroke(cr);
            }
            break;
        case 8: // wall lamp
            // A dark fitting, a soft accent glow and a bright bar below the fitting.
            rect(cr, 18, 14, 12, 8, t.dark);
            glow(cr, 24, 24, 16, t.accent, 0.35);
            rect(cr, 20, 22, 8, 3, lighter(t.accent, 0.4));
            break;
        case 9: // console screen
            // A dark screen in the accent colour with four lines of random length from 6 to 24 px,
            // drawn at 0.7 alpha.
            rect(cr, 8, 10, 32, 22, t.dark);
            rect(cr, 10, 12, 28, 18, darker(t.accent, 0.6));
            for (int i = 0; i < 4; ++i)
                rect(cr, 12, 14 + i * 4, r.range(6, 24), 2, t.accent, 0.7);
            break;
        case 10: // old bricks
            // 22 by 10 px bricks on a 24 by 12 px pitch leave 1 px joints. Odd rows start at -12,
            // so a half brick shows at the left edge. Each brick gets its own random tint toward
            // light.
            for (int row = 0; row < 4; ++row)
                for (int xx = (row & 1) ? -12 : 0; xx < 48; xx += 24)
                    rect(cr, xx + 1, row * 12 + 1, 22, 10, mix(t.base, t.light, r.range(0.1, 0.4)));
            break;
        case 11: // cracks
            // Two cracks meeting at the centre. Their ends on the top and bottom edges are random.
            line(cr, r.range(0, 48), 0, 24, 24, t.dark, 1);
            line(cr, 24, 24, r.range(0, 48), 48, t.dark, 1);
            break;
        case 12: // column
            // A vertical column: a lit left strip and a dark right strip on a light body.
            rect(cr, 14, 0, 20, 48, t.light);
            rect(cr, 14, 0, 4, 48, lighter(t.light, 0.15));
            rect(cr, 30, 0, 4, 48, t.dark);
            break;
        default: { // a damp stain with a drip: soft-edged, it fades out well inside the cell,
            // so the cell's border meets its neighbours wherever it stands
            double cx = r.range(18, 30), cy = r.range(16, 26);
            // The centre lies between 18 and 30 across and between 16 and 26 down, and the
            // gradient reaches zero alpha at radius 15. The faded disc therefore stays between x 3
            // and 45 and between y 1 and 41.
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 15);
            cairo_pattern_add_color_stop_rgba(p, 0, t.dark.r, t.dark.g, t.dark.b, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, t.dark.r, t.dark.g, t.dark.b, 0.0);
            cairo_set_source(cr, p);
            cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // A faint drip line runs 6 to 16 px below the stain centre and ends in a small accent
            // drop.
            line(cr, cx + 2, cy + 6, cx + 2, cy + 16, t.dark, 1.5, 0.5);
            circle(cr, cx + 2, cy + 17.5, 1.5, t.accent, 0.35);
            break;
        }
        }
    }

    // Draws one of the 128 solid frames. Its family gives the colours, and its variant gives the
    // role and the texture.
    void solidTile(cairo_t* cr, int f)
    {
        // Example: frame 57 is family 2 and variant 9. Variant 9 modulo 8 is 1, a floor, and its
        // texture style is 9 / 8 + 1 = 2, rough stone.
        int t = solidTheme(f);
        const Theme& th = kSolid[t];
        int v = f - solidStart(t);
        // A per-frame seed, so frames of the same role and style still differ in their random pits
        // and cracks.
        uint32_t seed = uint32_t(f) * 977u + 13u;
        if (rightThinWall(f) || leftThinWall(f)) {
            // A block as solid as its neighbours (all of it stops the hero), in its material's
            // plainest texture, so it sits in a wall or at the end of a floor alike; its
            // thin-wall side is marked by a lit band along that edge.
            static const int plain[5] = { 0, 2, 3, 0, 1 };
            // Right frames put the 8 px band at x 40, and left frames put it at x 0.
            bool right = rightThinWall(f);
            double x = right ? 40 : 0;
            material(cr, th, 0, 0, 48, 48, plain[t], seed);
            rect(cr, x, 0, 8, 48, th.light, 0.45);
            // A dark line on the band's inner edge separates it from the block, and a bright 1.5
            // px strip near the outer edge marks the thin side.
            line(cr, right ? 40.5 : 7.5, 0, right ? 40.5 : 7.5, 48, th.dark, 1);
            rect(cr, right ? 44 : 2.5, 1.5, 1.5, 45, th.light);
            return;
        }
        // The variant modulo 8 picks the role, and variant / 8 shifts the texture. Frames eight
        // apart in a family share a role but show different textures.
        switch (v % 8) {
        case 0:
            // The plain block uses the base texture for its row of eight.
            material(cr, th, 0, 0, 48, 48, v / 8, seed);
            break;
        // Floors, faces and accent blocks add an offset to the style, so they do not share the
        // plain block's texture.
        case 1: // floor: a lit lip on top
            material(cr, th, 0, 0, 48, 48, v / 8 + 1, seed);
            rect(cr, 0, 0, 48, 6, th.light);
            rect(cr, 0, 6, 48, 2, th.dark);
            // Eight moss blobs 6 px apart across the lit lip.
            if (t == 1) // moss on rock
                for (int i = 0; i < 8; ++i)
                    circle(cr, 3 + i * 6, 3, 3.2, th.accent);
            if (t == 3) // snow on ice
                roundRect(cr, 0, -4, 48, 10, 4), setRgb(cr, pal::white), cairo_fill(cr);
            break;
        case 2: // ceiling: a dark bottom with drips
            // A dark 6 px band along the bottom and three small triangles at x 8, 23 and 38 that
            // point down to the cell's lower edge.
            material(cr, th, 0, 0, 48, 48, v / 8 + 2, seed);
            rect(cr, 0, 42, 48, 6, th.dark);
            for (int i = 0; i < 3; ++i) {
                double x = 8 + i * 15;
                setRgb(cr, th.dark);
                cairo_move_to(cr, x - 3, 46);
                cairo_line_to(cr, x + 3, 46);
                cairo_line_to(cr, x, 48);
                cairo_fill(cr);
            }
            break;
        case 3: // face to the left
            // Faces to the left and right share a texture style. They differ only in the strip: a
            // lit strip on the left edge, or a dark strip on the right edge.
            material(cr, th, 0, 0, 48, 48, v / 8 + 3, seed);
            rect(cr, 0, 0, 5, 48, th.light);
            break;
        case 4: // face to the right
            material(cr, th, 0, 0, 48, 48, v / 8 + 3, seed);
            rect(cr, 43, 0, 5, 48, th.dark);
            break;
        case 5: // floor corner, left
            // Floor corners use the plain block's texture with the top lip and a side strip: lit
            // on the left, dark on the right.
            material(cr, th, 0, 0, 48, 48, v / 8, seed);
            rect(cr, 0, 0, 48, 6, th.light);
            rect(cr, 0, 0, 5, 48, th.light);
            break;
        case 6: // floor corner, right
            material(cr, th, 0, 0, 48, 48, v / 8, seed);
            rect(cr, 0, 0, 48, 6, th.light);
            rect(cr, 43, 0, 5, 48, th.dark);
            break;
        // Variant modulo 8 equal to 7. Metal gets warning stripes at the bottom, ice gets three
        // pale crystal spikes, and every other family gets four accent rivets across the middle.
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
        // Variant 0 of theme 0 draws only the base fill, so the seed passed here draws nothing.
        background(cr, 0, 0, uint32_t(f));
        const Theme& th = kSolid[0];
        // drawPlan1 calls this only for frames 159 to 162. Any other frame falls to the default,
        // the left half.
        switch (f) {
        case 159:
            // All four pieces use the plates style, each with a lit 5 px top edge.
            material(cr, th, 0, 0, 48, 26, 0, 159);
            rect(cr, 0, 0, 48, 5, th.light);
            break;
        case 160:
            material(cr, th, 0, 0, 24, 26, 0, 160);
            rect(cr, 0, 0, 24, 5, th.light);
            break;
        case 161:
            material(cr, th, 24, 0, 24, 48, 0, 161);
            rect(cr, 24, 0, 24, 5, th.light);
            break;
        default:
            material(cr, th, 0, 0, 24, 48, 0, 162);
            rect(cr, 0, 0, 24, 5, th.light);
            break;
        }
    }

} // namespace

// Frames below 128 are solid tiles, 159 to 162 are half blocks, and every other frame is a
// background. Each background theme takes a run of 38 frames from 128 on.
void drawPlan1(Sheet& s)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        if (f < 128)
            solidTile(cr, f);
        else if (f >= 159 && f <= 162)
            halfBlock(cr, f);
        else {
            // Example: frame 200 gives theme (200 - 128) / 38 = 1, the cave, and variant 72 % 38 =
            // 34. Since 34 % 14 = 6, it draws a girder cross.
            int k = (f - 128) / 38;
            background(cr, k, (f - 128) % 38, uint32_t(f) * 31u);
        }
        // The frame is ended before grain is called for it. Solid tiles get a larger grain amount
        // (0.08) than backgrounds (0.05), and each frame gets its own seed.
        s.end();
        s.grain(f, f < 128 ? 0.08 : 0.05, uint32_t(f) + 7u);
    }
}

// ---- plane 2 --------------------------------------------------------------------------------

void drawTeleporterPad(cairo_t* cr, int phase)
{
    // Base plate at the bottom, a column of light above it; the two phases differ in brightness
    // and in where the rings stand.
    box(cr, 4, 40, 40, 8, pal::steelDark, 2);
    // The strip on the base plate uses the brighter teleporter colour in phase 1.
    rect(cr, 8, 42, 32, 2, phase ? pal::tele : pal::teleDeep);
    // The light column's gradient runs from the plate at y 40 up to the top edge and fades to full
    // transparency there.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 40, 0, 0);
    Rgb c = phase ? lighter(pal::tele, 0.3) : pal::tele;
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, phase ? 0.85 : 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 10, 0, 28, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Ring centres sit at y 34, 22 and 10, or 6 px higher in phase 1, so alternating the phases
    // makes the rings climb. Each higher ring is fainter.
    for (int i = 0; i < 3; ++i) {
        double y = 34 - i * 12 - (phase ? 6 : 0);
        // The ellipse is built under a squashed matrix, but the matrix is restored before
        // stroking, so the 1.5 px pen stays round instead of thinning top and bottom.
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

// With object false, as for plane-2 frame 9, the lamp is lighter and a green pennant sticks out to
// the right of the post.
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

// Phase 1 is the bright frame: a wider, stronger glow and a lighter body. deep colours the cap and
// the bolt mark.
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

// Odd styles are wooden and even styles are steel. Plank lines run every 8 px from x0 + 6, and two
// ink legs stand 4 px in from each end.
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

    // Frames 3 and 4 pass states 1 and 2 and blink between them. Frames 10 and 150 pass 0.
    void exitDoor(cairo_t* cr, int state) // 0 closed, 1 and 2 open (blink)
    {
        box(cr, 6, 2, 36, 46, pal::steelDark, 3);
        if (state == 0) {
            box(cr, 10, 8, 28, 40, pal::steel, 2);
            line(cr, 24, 8, 24, 48, pal::ink, 1.5);
            glow(cr, 24, 5, 7, pal::danger, 0.8);
            circle(cr, 24, 5, 2.5, pal::hot);
        } else {
            // The open doorway glows from spark yellow (state 1) or light green (state 2) at the
            // top to deep energy green at the bottom.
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
            // The arrow's tip drops 4 px further in state 2, so the blink also moves the arrow.
            cairo_line_to(cr, 24, state == 1 ? 36 : 40);
            cairo_fill(cr);
            glow(cr, 24, 5, 7, pal::energy, 0.8);
            circle(cr, 24, 5, 2.5, pal::energy);
        }
    }

    // drawPlan2 passes f == 5, so frame 5 is the bright phase and frame 6 the dim one. chipItem is
    // called the same way for frames 7 and 8.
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

    // look picks one of four colours, and phase lightens it and adds a spark glow. Frames 249 to
    // 251 use looks 0 to 2, 252 and 253 use look 3, and 254 and 255 use look 1. Frames 253, 255,
    // 368 and 370 are the bright phases.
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
        // The look cycles through steel, wood, green and pale blue by frame modulo 4. Example:
        // frame 258 is look 2, green.
        Rgb c = look == 0 ? pal::steel : look == 1 ? hex(0x8a6a3c) : look == 2 ? hex(0x5f9a7a) : hex(0x9ab8d8);
        box(cr, 0, 0, 48, 9, c, 1.5);
        for (double x = 6; x < 46; x += 10)
            circle(cr, x, 4.5, 1.2, darker(c, 0.45));
        // Every third frame gets two support legs below the ledge. Example: 258 % 3 == 0 gives
        // legs, and 259 gets none.
        if (f % 3 == 0) {
            line(cr, 8, 9, 8, 20, pal::ink, 2);
            line(cr, 40, 9, 40, 20, pal::ink, 2);
        }
    }

    void beam(cairo_t* cr, double x0, double x1, Rgb core, Rgb edge)
    {
        // A vertical lethal beam exactly between x0 and x1 over the full cell height.
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        // The horizontal gradient is edge-coloured at both sides and core-coloured in the middle,
        // so the beam looks hottest at its centre line.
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
        // Caps at top and bottom, 24 px wide with warning stripes, so frame 333 shows the emitters
        // with no beam.
        box(cr, 12, 0, 24, 5, pal::steelDark, 1);
        box(cr, 12, 43, 24, 5, pal::steelDark, 1);
        stripes(cr, 14, 1, 20, 3, pal::warnYellow, pal::ink, 3);
        stripes(cr, 14, 44, 20, 3, pal::warnYellow, pal::ink, 3);
    }

    void spikeOrb(cairo_t* cr, double r, bool lethal)
    {
        if (!lethal) {
            // Gathering: a dark spiked mine, its steel points lit on one edge and red at the
            // tips, a red eye at its heart and a dashed red ring as wide as it swells when it
            // bursts, so it reads as a hazard and not as a lamp.
            setRgb(cr, pal::danger, 0.75);
            // The dashed ring has a fixed radius of 12, whatever r is.
            cairo_set_line_width(cr, 1.2);
            const double dash[] = { 3, 3 };
            cairo_set_dash(cr, dash, 2, 0);
            cairo_arc(cr, 24, 24, 12, 0, 2 * M_PI);
            cairo_stroke(cr);
            // Dashing stays set on the context until cleared, so it is turned off here to keep
            // later strokes on this context solid.
            cairo_set_dash(cr, nullptr, 0, 0);
            double reach = r + 4;
            // Eight spikes set off by π/8. Each is a triangle with its base at 0.6 r, half-width
            // 0.38 r, and its tip at r + 4. Example: for frame 339, r = 6, so the base lies at 3.6
            // from the centre, 2.28 either side, and the tip lies at 10.
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4 + M_PI / 8;
                double bx = std::cos(a), by = std::sin(a), nx = -by, ny = bx;
                double w = r * 0.38;
                cairo_move_to(cr, 24 + bx * r * 0.6 + nx * w, 24 + by * r * 0.6 + ny * w);
                cairo_line_to(cr, 24 + bx * reach, 24 + by * reach);
                cairo_line_to(cr, 24 + bx * r * 0.6 - nx * w, 24 + by * r * 0.6 - ny * w);
                cairo_close_path(cr);
                fillOutlined(cr, pal::steelLight, 1);
                circle(cr, 24 + bx * (reach - 1.2), 24 + by * (reach - 1.2), 1.2, pal::hot);
            }
            // The dark body covers the spike bases, so only the points show outside it.
            ball(cr, 24, 24, r * 0.75, pal::steelDark);
            circle(cr, 24, 24, r * 0.32, pal::danger);
            circle(cr, 23.3, 23.3, r * 0.12, pal::spark);
            return;
        }
        Rgb c = lethal ? pal::hot : pal::flame;
        glow(cr, 24, 24, r + 8, c, lethal ? 0.6 : 0.3);
        setRgb(cr, pal::ink);
        // All eight spike triangles go into one path and are filled once in ink. Tips lie at r,
        // and bases at 0.7 r span ±0.25 radians.
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            cairo_move_to(cr, 24 + std::cos(a - 0.25) * r * 0.7, 24 + std::sin(a - 0.25) * r * 0.7);
            cairo_line_to(cr, 24 + std::cos(a) * r, 24 + std::sin(a) * r);
            cairo_line_to(cr, 24 + std::cos(a + 0.25) * r * 0.7, 24 + std::sin(a + 0.25) * r * 0.7);
        }
        cairo_fill(cr);
        // The orb body at 0.7 r sits over the spike bases, with a spark core at 0.25 r.
        ball(cr, 24, 24, r * 0.7, c);
        circle(cr, 24, 24, r * 0.25, pal::spark);
    }

    // Frame 62 draws it on with a glow, and frame 63 draws it off with a dull bulb.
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
        // The two phases swap the screen shade and the line lengths: 8, 13, 18, 23 px in phase 1
        // against 20, 16, 12, 8 px in phase 0.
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
        // puff is 0 for frame 240 and 1 to 3 for frames 246 to 248. Each added puff sits 8 px
        // higher and 2 px wider, so the steam rises and spreads.
        for (int i = 0; i < puff; ++i)
            circle(cr, 24 + (i - 1) * 6, 28 - i * 8, 5 + i * 2, hex(0xd8dce0), 0.5);
    }

    void thinWalls(cairo_t* cr)
    {
        // Two 8 px columns at both edges. This is the same width as the lit band on the thin-wall
        // solid tiles.
        const Rgb c = hex(0x6e6a60);
        box(cr, 0, 0, 8, 48, c, 1);
        box(cr, 40, 0, 8, 48, c, 1);
    }

    // Plane-2 decorations: things fixed to the wall behind the hero, on a clear ground, varied
    // by frame number and tinted by the five wall materials.
    void wallDecor(cairo_t* cr, int f)
    {
        // The seed and the motif hash both depend only on the frame, so a frame always gets the
        // same decoration.
        Rand r(uint32_t(f) * 2654435761u);
        // Frame modulo 5 picks the material tint, and a separate hash picks one of twelve motifs,
        // so tint and motif vary independently.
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

// Decorations: the same small family of props, varied by frame number, for the frames that
// carry no rule. `plane` 2 props hang on the wall; `plane` 3 props stand on the floor.
void drawProp(cairo_t* cr, int index, int plane)
{
    // The plane enters both the seed and the hash, so the same index usually gives different props
    // on planes 2 and 3.
    Rand r(uint32_t(index) * 7919u + uint32_t(plane));
    // tint is r's first draw. Later draws from r, such as plant heights and crystal colour, come
    // after it, so reordering these calls changes those results.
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
            // Five stems fan out from (24, 46) as i - 2 runs from -2 to 2. Example: stem 0 ends at
            // x 6, and every tip ends at a random height between y 14 and 22.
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
        // The letter cycles through the alphabet by index. Example: index 27 gives 'B'.
        text(cr, std::string(1, char('A' + index % 26)), 24, 18, 12, pal::ink);
        line(cr, 24, 28, 24, 48, pal::steelDark, 3);
        break;
    case 5: // chain
        // The comma expression strokes each link on its own. That makes six links, centred at y 4,
        // 12 and so on to 44.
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
        // Three columns, the middle one tallest, given as centre x, width and height.
        const Column cols[] = { { 15, 8, 14 }, { 24, 10, 20 }, { 33, 8, 12 } };
        for (const Column& k : cols) {
            // Each column rises from y 46. The height h + 2 carries it to y 48, and the corner
            // radius of half its width rounds its top.
            double x0 = k.x - k.w / 2, top = 46 - k.h;
            // Lit on the left, dim on the right, both at 0.85 alpha, so the wall shows a little
            // through the columns.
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
        // The base plate at y 44 to 48 hides the columns' rounded lower ends.
        box(cr, 9, 44, 30, 4, hex(0x5a5048), 2, 1);
        break;
    }
    }
}

// Frames are tested in the order below and the first match wins. Any frame no test names falls
// through to wallDecor.
void drawPlan2(Sheet& s)
{
    for (int f = 0; f < s.count(); ++f) {
        cairo_t* cr = s.begin(f);
        // Frame 0 draws nothing, so it stays fully transparent.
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
            // The outlined box covers the same full cell as the fill, so no pixel of the frame is
            // left clear.
            box(cr, 0, 0, 48, 48, hex(0x5a6878), 2);
            for (int i = 0; i < 4; ++i)
                circle(cr, 6 + (i % 2) * 36, 6 + (i / 2) * 36, 2, pal::steelLight);
            rect(cr, 0, 0, 48, 48, hex(0x000000), 0); // keeps the frame opaque
        } else if (f == 11 || f == 13) {
            // Frames 11 and 13 share the shape and differ only in colour: blue-grey for 11,
            // brown-grey for 13.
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
            // The two lamps swap colours between frames 238 and 239, so alternating the frames
            // blinks them.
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
            // Example: frame 336 takes half[3] = 10, so the beam spans x 14 to 34. Frame 333 skips
            // the beam and shows only the caps.
            if (f > 333) {
                double h = half[f - 333];
                beam(cr, 24 - h, 24 + h, pal::spark, pal::hot);
            }
            // The caps are drawn after the beam so they cover its top and bottom ends.
            emitterCaps(cr);
        } else if (f >= 339 && f <= 343) {
            // Spiked orb that swells: 342 and 343 kill, with radii of their kill boxes.
            static const double rad[] = { 6, 8, 10, 12, 14 };
            // Example: frame 341 uses radius 10 and is drawn as the dark gathering mine. Frames
            // 342 and 343 use 12 and 14 and are drawn as hot orbs.
            spikeOrb(cr, rad[f - 339], f >= 342);
        } else if (f >= 367 && f <= 370)
            crate(cr, 2, f == 368 || f == 370);
        else
            wallDecor(cr, f);
        s.end();
    }
}

// ---- plane 4 --------------------------------------------------------------------------------

namespace {

    void marker(cairo_t* cr, int f)
    {
        // Patrol markers, seen only in the editors: arrows at the end where a walker turns.
        Rgb c = f == 26 ? pal::warnYellow : f <= 2 ? pal::energy : pal::item;
        // A faint wash of the marker colour over the whole cell, then a 2 px border.
        rect(cr, 0, 0, 48, 48, c, 0.18);
        setRgb(cr, c);
        cairo_set_line_width(cr, 2);
        cairo_rectangle(cr, 1, 1, 46, 46);
        cairo_stroke(cr);
        // Frames 1 and 2 show end stops, 3 and 4 show double arrows, and frame 26 falls to the
        // last label.
        const char* label = f == 1 ? "|<" : f == 2 ? ">|" : f == 3 ? "<<" : f == 4 ? ">>" : "<>";
        outlinedText(cr, label, 24, 24, 16, c, pal::ink, 2);
    }

    void timedHazard(cairo_t* cr, int f)
    {
        // Jets from both side walls across the cell: 11 is idle, 12 sputters, 13 fills the cell.
        box(cr, 0, 16, 6, 16, pal::steelDark, 1);
        box(cr, 42, 16, 6, 16, pal::steelDark, 1);
        // Frame 12: five flame blobs 8 px apart across the cell, alternately 4 px above and below
        // the centre line.
        if (f == 12) {
            for (int i = 0; i < 5; ++i)
                circle(cr, 8 + i * 8, 24 + ((i & 1) ? -4 : 4), 4, pal::flame, 0.8);
            glow(cr, 24, 24, 20, pal::flame, 0.3);
        } else if (f == 13) {
            // Frame 13 fills the whole cell with a vertical gradient that is hottest and most
            // opaque in the middle.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 48);
            cairo_pattern_add_color_stop_rgba(p, 0, pal::hot.r, pal::hot.g, pal::hot.b, 0.75);
            cairo_pattern_add_color_stop_rgba(p, 0.5, pal::spark.r, pal::spark.g, pal::spark.b, 0.95);
            cairo_pattern_add_color_stop_rgba(p, 1, pal::hot.r, pal::hot.g, pal::hot.b, 0.75);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 0, 48, 48);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else {
            // Frame 11 shows only small pilot flames at the two nozzles.
            circle(cr, 6, 24, 2, pal::flame, 0.8);
            circle(cr, 42, 24, 2, pal::flame, 0.8);
        }
    }

    void statusIcon(cairo_t* cr, int f)
    {
        box(cr, 2, 2, 44, 44, hex(0x0f2a48), 6);
        Rgb c = pal::uiLight;
        // Example: frame 53 shows the number 3.
        if (f >= 50 && f <= 58) { // screen mode 0 to 8: a display with its number
            box(cr, 8, 8, 32, 22, hex(0x14466e), 2);
            line(cr, 24, 30, 24, 36, c, 2);
            line(cr, 16, 37, 32, 37, c, 2);
            outlinedText(cr, std::to_string(f - 50), 24, 19, 14, pal::white, pal::ink, 2);
            return;
        }
        // Frames 59 and 61 show a joystick, and 60 and 62 show a speaker shape. Frames 61 and 62
        // are the on states.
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
                    // Two arcs open to the right of the speaker's mouth are the sound waves. They
                    // are drawn only when on.
                    cairo_arc(cr, 26, 24, 7 + i * 6, -0.7, 0.7);
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                }
        }
        // Off states get a red slash with an ink border under it. On states get a small green dot
        // at the bottom right.
        if (!on) {
            line(cr, 8, 40, 40, 8, pal::ink, 6);
            line(cr, 8, 40, 40, 8, pal::danger, 3);
        } else
            circle(cr, 38, 38, 4, pal::energy);
    }

    void foreground(cairo_t* cr, int f)
    {
        // Frame modulo 6 picks the motif, and the frame-based seed varies the grass, vine, mist
        // and leaf details.
        Rand r(uint32_t(f) * 131u);
        switch (f % 6) {
        case 0: // grass tufts at the bottom
            for (int i = 0; i < 9; ++i) {
                // Nine tufts 5.3 px apart along the bottom, each a triangle with a random lean and
                // a height of 6 to 14 px.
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
                // Three vines 16 px apart hang from the top and end at random depths between 20
                // and 40 px.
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

// With editor false, the patrol markers are left empty, so they never show in the game.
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
            // In the editors, frame 12 gets an opaque dark backdrop under its flames so the whole
            // cell is its hit shape.
            if (editor && f == 12)
                rect(cr, 0, 0, 48, 48, hex(0x301010)); // the editor's hit shape: opaque cell
            timedHazard(cr, f);
        } else if (f >= 50 && f <= 62)
            statusIcon(cr, f);
        else
            foreground(cr, f);
        s.end();
    }
}

} // namespace art
