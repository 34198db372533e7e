// The hero (34 pictures), his winter hats, his shots, the explosions and the enemy shots. Every
// shot is drawn inside the box in which it hits.
#include "art.h"

#include <cmath>

namespace art {

namespace {

    struct Pose {
        double facing = 1;  // -1 left, 1 right, 0 front, +-0.5 three-quarter
        double stride = 0;  // -1 .. 1: legs apart, sign says which leg leads
        double lift = 0;    // 0 .. 1: knee lift of the walk
        bool crouch = false;
        double dissolve = 0; // 0 whole .. 1 gone
    };

    void limb(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double w)
    {
        line(cr, x1, y1, x2, y2, pal::ink, w + 2);
        line(cr, x1, y1, x2, y2, c, w);
    }

    void heroPose(cairo_t* cr, const Pose& p)
    {
        double f = p.facing;
        double drop = p.crouch ? 10 : 0;
        double headX = 24 + f, headY = 17 + drop;
        double hipY = 56 + (p.crouch ? 12 : 0);
        // Back leg, then backpack, torso, front leg, head, arm with the blaster.
        double s = p.stride * 7;
        auto leg = [&](double dx, double knee, Rgb c) {
            double kneeX = 24 + dx * 0.5 + f * knee * 3, kneeY = hipY + (84 - hipY) * 0.5 - knee * 4;
            if (p.crouch)
                kneeX = 24 + f * 6 + dx * 0.3, kneeY = hipY + 4;
            limb(cr, 24, hipY, kneeX, kneeY, c, 5);
            limb(cr, kneeX, kneeY, 24 + dx, 81, c, 5);
            box(cr, 24 + dx - 4 + f * 2, 79, 9, 5, pal::heroDark, 1.5, 1);
        };
        leg(-s, p.stride < 0 ? p.lift : 0, pal::heroDark);
        if (std::fabs(f) > 0.1) // backpack on the back
            box(cr, 24 - f * 9 - 4, 29 + drop, 8, 18, pal::steel, 2, 1.2);
        box(cr, 17, 25 + drop, 14, hipY - 23 - drop, pal::hero, 3);
        rect(cr, 18, 44 + drop * 1.2, 12, 3, pal::heroDark);
        leg(s, p.stride > 0 ? p.lift : 0, pal::hero);
        // Helmet with a visor on the side the hero looks to.
        ball(cr, headX, headY, 8, pal::heroLight);
        if (std::fabs(f) < 0.1)
            roundRect(cr, headX - 5, headY - 3, 10, 6, 3);
        else
            roundRect(cr, headX + f * 2 - 3.5, headY - 3, 7.5, 6, 3);
        fillOutlined(cr, pal::visor, 1);
        // Arm and blaster, held at the height the shots leave from.
        double armY = 38 + drop;
        if (std::fabs(f) > 0.1) {
            limb(cr, 24, 30 + drop, 24 + f * 8, armY + 2, pal::hero, 4);
            box(cr, 24 + (f > 0 ? 4 : -18), armY - 1, 14, 6, pal::steelDark, 1, 1);
            rect(cr, 24 + (f > 0 ? 16 : -20), armY, 4, 3, pal::item);
        } else {
            limb(cr, 18, 30 + drop, 17, armY + 6, pal::hero, 4);
            limb(cr, 30, 30 + drop, 31, armY + 6, pal::hero, 4);
        }
    }

    // Erases rows of the picture and lays a violet shimmer over what is left: the teleport.
    void dissolveOver(cairo_t* cr, double d, int w, int h)
    {
        if (d <= 0)
            return;
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; x += 2)
                if (noise01(uint32_t(x / 2), uint32_t(y), 77) < d)
                    cairo_rectangle(cr, x, y, 2, 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        setRgb(cr, pal::tele, 0.25 + 0.6 * d);
        cairo_paint(cr);
        cairo_restore(cr);
    }

} // namespace

void drawHero(Sheet& s, int picture)
{
    cairo_t* cr = s.begin(0);
    Pose p;
    if (picture == 34) {
        s.end(); // gone: nothing drawn
        return;
    }
    if (picture == 1)
        p.facing = 1;
    else if (picture == 5)
        p.facing = -1;
    else if (picture == 3)
        p.facing = 0;
    else if (picture == 2)
        p.facing = 0.5;
    else if (picture == 4)
        p.facing = -0.5;
    else if (picture == 6 || picture == 7) {
        p.facing = picture == 6 ? -1 : 1;
        p.crouch = true;
    } else if (picture >= 8 && picture <= 27) {
        int phase = (picture - 8) % 10;
        p.facing = picture <= 17 ? 1 : -1;
        p.stride = std::sin(phase * 2 * M_PI / 10);
        p.lift = std::fabs(std::cos(phase * 2 * M_PI / 10)) * 0.8;
    } else if (picture >= 28 && picture <= 33) {
        p.facing = 0;
        p.dissolve = (34 - picture) / 7.0; // 33 barely touched .. 28 nearly gone
    }
    heroPose(cr, p);
    dissolveOver(cr, p.dissolve, kHeroW, kHeroH);
    if (p.dissolve > 0)
        glow(cr, 24, 46, 26, pal::tele, 0.15 + p.dissolve * 0.3);
    s.end();
}

void drawHats(Sheet& s)
{
    // Frames 0-4 follow the hero's facing (right, turn right, front, turn left, left); 5-9 fade
    // with the teleport pictures 33 .. 28. Each sits on the helmet, whose top is 45 px down.
    static const double cx[] = { 29, 24.5, 24, 23.5, 19 };
    for (int f = 0; f < s.count(); ++f) {
        if (f > 9)
            break;
        cairo_t* cr = s.begin(f);
        int look = f < 5 ? f : 2;
        double x = cx[look];
        double lean = look == 0 ? 1 : look == 4 ? -1 : look == 1 ? 0.5 : look == 3 ? -0.5 : 0;
        setRgb(cr, pal::danger);
        cairo_move_to(cr, x - 9, 46);
        cairo_curve_to(cr, x - 8, 36, x - lean * 6, 30, x - lean * 12, 34);
        cairo_curve_to(cr, x - lean * 4, 32, x + 8, 38, x + 9, 46);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        setRgb(cr, pal::ink);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        box(cr, x - 10, 43, 20, 5, pal::white, 2, 1);
        ball(cr, x - lean * 12, 34, 3, pal::white, 1);
        if (f >= 5)
            dissolveOver(cr, (f - 4) / 6.0, 48, 48);
        s.end();
    }
}

void drawBoom(Sheet& s)
{
    // 0-7: a fireball that swells, breaks up into smoke and fades; 9: a white flash.
    for (int f = 0; f < 8; ++f) {
        cairo_t* cr = s.begin(f);
        double t = f / 7.0;
        double r = 8 + t * 14;
        Rand rr(uint32_t(f) + 9);
        if (f < 5)
            glow(cr, 24, 24, r + 6, pal::flame, 0.8 - t * 0.4);
        for (int i = 0; i < 7; ++i) {
            double a = i * 2 * M_PI / 7 + f * 0.3, d = r * 0.55;
            Rgb c = f < 3 ? pal::spark : f < 5 ? pal::flame : hex(0x5a5050);
            circle(cr, 24 + std::cos(a) * d, 24 + std::sin(a) * d, r * (0.45 - t * 0.15), c, 1.0 - t * 0.6);
        }
        if (f < 4)
            circle(cr, 24, 24, r * 0.5, f < 2 ? pal::white : pal::spark);
        for (int i = 0; i < 5; ++i)
            circle(cr, rr.range(6, 42), rr.range(6, 42), 1.5, pal::spark, 1 - t);
        s.end();
    }
    cairo_t* cr = s.begin(9);
    glow(cr, 24, 24, 22, pal::white, 0.9);
    for (int i = 0; i < 4; ++i) {
        double a = i * M_PI / 4;
        line(cr, 24 - std::cos(a) * 20, 24 - std::sin(a) * 20, 24 + std::cos(a) * 20, 24 + std::sin(a) * 20,
            pal::white, 2);
    }
    s.end();
}

namespace {

    // A bolt from x0 to x1 (head at the end it flies to), y0..y1, with a bright core.
    void bolt(cairo_t* cr, double x0, double x1, double y0, double y1, bool left, Rgb c, double fade = 1)
    {
        double h = y1 - y0;
        cairo_pattern_t* p = cairo_pattern_create_linear(left ? x1 : x0, 0, left ? x0 : x1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, 0.8 * fade);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, fade);
        cairo_set_source(cr, p);
        roundRect(cr, x0, y0, x1 - x0, h, h / 2);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        double hx = left ? x0 + h / 2 : x1 - h / 2;
        circle(cr, hx, y0 + h / 2, h / 2, lighter(c, 0.6), fade);
    }

    // A crescent wave filling [x0, x1] x [y0, y1], bulging toward the way it flies.
    void crescent(cairo_t* cr, double x0, double x1, double y0, double y1, bool left, Rgb c)
    {
        double cy = (y0 + y1) / 2, hh = (y1 - y0) / 2, w = x1 - x0;
        cairo_save(cr);
        cairo_new_path(cr);
        double front = left ? x0 : x1, back = left ? x1 : x0;
        cairo_move_to(cr, back, y0);
        cairo_curve_to(cr, front, y0, front, y1, back, y1);
        cairo_curve_to(cr, back + (front - back) * 0.4, cy + hh * 0.5, back + (front - back) * 0.4, cy - hh * 0.5, back,
            y0);
        cairo_close_path(cr);
        setRgb(cr, c, 0.9);
        cairo_fill_preserve(cr);
        setRgb(cr, pal::white, 0.9);
        cairo_set_line_width(cr, std::min(2.0, w / 6));
        cairo_stroke(cr);
        cairo_restore(cr);
    }

} // namespace

void drawWeapons(Sheet& s)
{
    const Rgb w1 = hex(0x5ae0ff), w2 = hex(0x7dff5a), w3 = hex(0xffa040), w4 = hex(0xff5ad0), w5 = hex(0x6a8aff);
    for (int f = 1; f <= 38; ++f) {
        cairo_t* cr = s.begin(f);
        if ((f >= 1 && f <= 8) || (f >= 31 && f <= 38)) {
            // Weapon 1: a short-range dart, x 0..32, y 0..8, fading toward the end of its range.
            int step = f <= 8 ? f : f - 30;
            bolt(cr, 1, 31, 1, 7, f <= 8, w1, 1.0 - (step - 1) * 0.07);
        } else if (f >= 9 && f <= 12) {
            // Weapon 2: twin pellets, x 0..28, y 0..10.
            bool left = f <= 10;
            double off = (f % 2) ? 0 : 3;
            bolt(cr, 1 + off, 16 + off, 1, 5, left, w2);
            bolt(cr, 12 - off, 27 - off, 5, 9, left, w2);
        } else if (f >= 13 && f <= 20) {
            // Weapon 3: a pulsing ring; its height follows the hit box of each picture.
            static const double ys[][2] = { { 12, 32 }, { 6, 38 }, { 0, 44 }, { 4, 40 } };
            int k = (f - 13) % 4;
            crescent(cr, 2, 37, ys[k][0] + 1, ys[k][1] - 1, f <= 16, w3);
        } else if (f >= 21 && f <= 26) {
            // Weapon 4: a piercing lance, x 0..34, y 0..14.
            bool left = f <= 23;
            int k = (f - 21) % 3;
            bolt(cr, 1, 33, 2, 12, left, w4);
            for (int i = 0; i < 3; ++i)
                circle(cr, 6 + ((i + k) % 3) * 10 + (left ? 4 : 0), 7 + (i - 1) * 3, 1.5, pal::white);
        } else if (f >= 27 && f <= 30) {
            // Weapon 5: a tall wave in two pictures; 27/28 the top (y 0..48), 29/30 the bottom
            // drawn 38 px lower (y 0..38), together filling the 76 px high hit box.
            bool left = f == 27 || f == 29;
            bool top = f <= 28;
            double y0 = top ? 1 : -10, y1 = top ? 58 : 37;
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, 48, top ? 48 : 38);
            cairo_clip(cr);
            crescent(cr, 1, 33, y0, y1 + (top ? 28 : 0), left, w5);
            cairo_restore(cr);
        }
        s.end();
    }
}

void drawEnemyShots(Sheet& s)
{
    // Each picture inside its hit box: x1, x2, y1, y2; and the way it flies.
    struct Shot {
        int x1, x2, y1, y2;
        int dir; // 0 left, 1 right, 2 up, 3 down
        int look;
    };
    static const Shot shots[24] = {
        { 10, 36, 14, 26, 0, 0 }, { 10, 36, 14, 26, 1, 0 }, { 18, 30, 12, 34, 3, 1 }, { 4, 42, 12, 34, 0, 2 },
        { 4, 34, 18, 30, 3, 3 }, { 4, 34, 18, 30, 2, 3 }, { 4, 44, 10, 40, 3, 4 }, { 10, 28, 8, 48, 1, 5 },
        { 16, 28, 10, 38, 0, 6 }, { 16, 28, 10, 38, 1, 6 }, { 12, 38, 2, 46, 0, 7 }, { 2, 46, 10, 36, 3, 7 },
        { 10, 36, 18, 30, 1, 8 }, { 10, 36, 18, 30, 0, 8 }, { 10, 34, 14, 30, 0, 9 }, { 8, 34, 10, 40, 0, 10 },
        { 12, 38, 10, 40, 1, 10 }, { 3, 44, 28, 34, 2, 11 }, { 3, 44, 10, 16, 3, 11 }, { 4, 42, 12, 34, 1, 2 },
        { 20, 38, 8, 48, 0, 5 }, { 12, 38, 2, 46, 1, 7 }, { 2, 46, 10, 36, 2, 7 }, { 10, 34, 14, 30, 1, 9 },
    };
    static const Rgb looks[12] = { hex(0xff5a3a), hex(0x3a3a44), hex(0xff7a2a), hex(0xffd040), hex(0x9aff4a),
        hex(0xff3a9a), hex(0xffa02a), hex(0xff4a4a), hex(0xd06aff), hex(0xff6a3a), hex(0xc05aff), hex(0xff2a2a) };
    for (int f = 0; f < 24; ++f) {
        const Shot& sh = shots[f];
        cairo_t* cr = s.begin(f);
        cairo_rectangle(cr, sh.x1, sh.y1, sh.x2 - sh.x1, sh.y2 - sh.y1);
        cairo_clip(cr);
        Rgb c = looks[sh.look];
        double x1 = sh.x1 + 1, x2 = sh.x2 - 1, y1 = sh.y1 + 1, y2 = sh.y2 - 1;
        if (sh.look == 1) { // the flyer's bomb
            ball(cr, (x1 + x2) / 2, y2 - 7, 5.5, c);
            rect(cr, (x1 + x2) / 2 - 3, y1, 6, 6, pal::steel);
            circle(cr, (x1 + x2) / 2, y1 + 1, 2, pal::spark);
        } else if (sh.look == 4) { // the dripper's acid drop
            setRgb(cr, c, 0.9);
            double cx = (x1 + x2) / 2;
            cairo_move_to(cr, cx, y1);
            cairo_curve_to(cr, x1, (y1 + y2) / 2, x1 + 4, y2, cx, y2);
            cairo_curve_to(cr, x2 - 4, y2, x2, (y1 + y2) / 2, cx, y1);
            cairo_fill(cr);
            circle(cr, cx - 4, y2 - 10, 3, pal::white, 0.7);
        } else if (sh.dir <= 1) {
            double h = y2 - y1;
            if (h > 16) { // tall shots: a blob of fire with a tail
                glow(cr, (x1 + x2) / 2, (y1 + y2) / 2, std::min(x2 - x1, h) / 2 + 2, c, 0.9);
                ball(cr, sh.dir == 0 ? x1 + (x2 - x1) * 0.4 : x1 + (x2 - x1) * 0.6, (y1 + y2) / 2,
                    std::min(x2 - x1, h) / 2 - 3, c);
            } else
                bolt(cr, x1, x2, y1, y2, sh.dir == 0, c);
        } else {
            // Up or down: rotate a bolt into the box.
            double w = x2 - x1, h = y2 - y1;
            if (h >= w)
                bolt(cr, x1, x2, y1, y2, false, c);
            else {
                glow(cr, (x1 + x2) / 2, (y1 + y2) / 2, w / 2, c, 0.6);
                roundRect(cr, x1, y1, w, h, h / 2);
                setRgb(cr, c);
                cairo_fill(cr);
                line(cr, x1 + 3, (y1 + y2) / 2, x2 - 3, (y1 + y2) / 2, pal::white, std::max(1.0, h / 4));
            }
        }
        s.end();
    }
}

} // namespace art
