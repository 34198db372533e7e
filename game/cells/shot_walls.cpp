// Hero shots against walls and invisible boxes: the hit box and explosion offsets each slot
// takes from its picture, the invisible-box band of the cell, and the two wall tests.
#include "game/cells/cell_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/game.h"

namespace game {

namespace {

    constexpr int kKept = 0x7fffffff; // offset the row leaves as it was

    // Hit box and flight explosion offsets by shot picture (the same for every slot).
    struct FlightRow {
        int32_t low, high; // pictures
        int32_t wxa, wxb, wya, wyb, bx, by, bxb, bxc;
    };
    constexpr FlightRow kFlight[] = {
        { 1, 8, 0, -16, 0, -40, 10, 22, kKept, kKept },
        { 9, 10, 0, -20, 0, -38, 12, 20, kKept, kKept },
        { 11, 12, 0, -20, 0, -38, 84, 20, kKept, kKept },
        { 13, 13, 0, -10, 12, -16, 6, 4, kKept, kKept },
        { 14, 14, 0, -10, 6, -10, 6, 4, kKept, kKept },
        { 15, 15, 0, -10, 0, -4, 6, 4, kKept, kKept },
        { 16, 16, 0, -10, 4, -8, 6, 4, kKept, kKept },
        { 17, 17, 0, -10, 12, -16, 88, 4, kKept, kKept },
        { 18, 18, 0, -10, 6, -10, 88, 4, kKept, kKept },
        { 19, 19, 0, -10, 0, -4, 88, 4, kKept, kKept },
        { 20, 20, 0, -10, 4, -8, 88, 4, kKept, kKept },
        { 21, 23, 0, -14, 0, -34, 8, 18, kKept, kKept },
        { 24, 26, 0, -14, 0, -34, 86, 18, kKept, kKept },
        { 27, 27, 0, -14, 0, 28, -66, 10, -48, -62 },
        { 28, 28, 0, -14, 0, 28, 2, 10, -16, -2 },
        { 29, 0x7fffffff, 0, -16, 0, -40, 86, 22, -16, -2 },
    };

    // Explosion offsets of a hit in the frame the shot was launched.
    struct LaunchRow {
        int32_t low, high;
        int32_t bbx, bby, bbxb, bbxc;
    };
    constexpr LaunchRow kLaunch[] = {
        { 1, 8, 10, 22, kKept, kKept },
        { 9, 12, 12, 20, kKept, kKept },
        { 13, 16, 6, 4, kKept, kKept },
        { 17, 20, 8, 4, kKept, kKept },
        { 21, 23, 8, 18, kKept, kKept },
        { 24, 26, 10, 18, kKept, kKept },
        { 27, 27, 12, 10, 30, 16 },
        { 28, 28, 2, 10, -16, -2 },
        { 29, 0x7fffffff, 2, 22, kKept, kKept },
    };

    void set_unless_kept(int32_t& field, int32_t value)
    {
        if (value != kKept)
            field = value;
    }

    bool weapon14(int32_t go) { return go >= 1 && go <= 8; }
    bool weapon5(int32_t go) { return go == 9 || go == 10; }

    // Some weapon launched slot j in this frame.
    bool launched(const Game& g, int j)
    {
        for (int k = 1; k <= 5; ++k)
            if (g.weapon_pula[k][j] == 1)
                return true;
        return false;
    }

    enum class Frame { None, Launch, Flight };

    Frame frame_kind(const Game& g)
    {
        bool flight = false;
        for (int k = 1; k <= 5; ++k)
            for (int j = 1; j <= 5; ++j) {
                if (g.weapon_pula[k][j] == 1)
                    return Frame::Launch;
                if (g.weapon_pula[k][j] == 2)
                    flight = true;
            }
        return flight ? Frame::Flight : Frame::None;
    }

    bool overlaps_x(const Game& g, int j)
    {
        const int32_t x = g.pula[j].x;
        return g.i2 < x + g.wxb[j] + 48 && x + g.wxa[j] < g.i2 + 48;
    }

    // The shot's box against the rows top .. bottom (exclusive) of the cell.
    bool overlaps_y(const Game& g, int j, int32_t top, int32_t bottom)
    {
        const int32_t y = g.pula[j].y;
        return top < y + g.wyb[j] + 48 && y + g.wya[j] < bottom;
    }

    // A hit in the launch frame: the explosion stands at the shot itself. Weapons 1 to 4 start
    // their explosion with `frame14`, weapon 5 its three with picture 8.
    void launch_hit(Game& g, int j, int32_t frame14)
    {
        constexpr int32_t frame = 8;
        HeroShot& s = g.pula[j];
        if (weapon14(s.go)) {
            start_explosion(g, j, frame14, s.x - g.bbx[j], s.y - g.bby[j]);
            s.go = 0;
            s.y = -100;
        } else if (weapon5(s.go)) {
            start_explosion(g, 3 * j - 2, frame, s.x - g.bbx[j], s.y - g.bby[j]);
            start_explosion(g, 3 * j - 1, frame, s.x - g.bbxb[j], s.y - g.bby[j] + 24);
            start_explosion(g, 3 * j, frame, s.x - g.bbxc[j], s.y - g.bby[j] + 48);
            s.y = -100;
        }
    }

    // A hit in flight: the explosion stands at the cell's left edge. Every kind but weapons 1 to 4
    // takes the triple explosion, an idle slot too.
    void flight_hit(Game& g, int j)
    {
        HeroShot& s = g.pula[j];
        if (weapon14(s.go)) {
            start_explosion(g, j, -1, g.i2 - g.bx[j] + 46, s.y - g.by[j]);
            s.go = 0;
        } else {
            start_explosion(g, 3 * j - 2, 0, g.i2 - g.bx[j] - 32, s.y - g.by[j]);
            start_explosion(g, 3 * j - 1, 0, g.i2 - g.bxb[j] - 32, s.y - g.by[j] + 24);
            start_explosion(g, 3 * j, 0, g.i2 - g.bxc[j] - 32, s.y - g.by[j] + 48);
        }
        s.y = -100;
    }

} // namespace

void shot_boxes_from_pictures(Game& g)
{
    for (int j = 1; j <= 5; ++j) {
        const int32_t p = g.pula[j].frame;
        for (const FlightRow& r : kFlight)
            if (p >= r.low && p <= r.high) {
                g.wxa[j] = r.wxa;
                g.wxb[j] = r.wxb;
                g.wya[j] = r.wya;
                g.wyb[j] = r.wyb;
                g.bx[j] = r.bx;
                g.by[j] = r.by;
                set_unless_kept(g.bxb[j], r.bxb);
                set_unless_kept(g.bxc[j], r.bxc);
                break;
            }
        for (const LaunchRow& r : kLaunch)
            if (p >= r.low && p <= r.high) {
                g.bbx[j] = r.bbx;
                g.bby[j] = r.bby;
                set_unless_kept(g.bbxb[j], r.bbxb);
                set_unless_kept(g.bbxc[j], r.bbxc);
                break;
            }
    }
}

void invisible_box_band(Game& g)
{
    // Boxes reach from the cell's top 10, 48, 26 or 22 pixels down; other values keep the band.
    switch (g.i4c) {
    case -2:
        g.ccx3 = 0, g.ccx4 = 48, g.ccy3 = 0, g.ccy4 = 10;
        break;
    case -3:
        g.ccx3 = 0, g.ccx4 = 48, g.ccy3 = 0, g.ccy4 = 48;
        break;
    case -4:
        g.ccx3 = 0, g.ccx4 = 48, g.ccy3 = 0, g.ccy4 = 26;
        break;
    case -5:
        g.ccx3 = 0, g.ccx4 = 48, g.ccy3 = 0, g.ccy4 = 22;
        break;
    default:
        break;
    }
}

void shots_against_walls(Game& g)
{
    const Frame frame = frame_kind(g);
    if (frame == Frame::None)
        return;

    // Solid tile. In a launch frame only the shots just fired are tested: the ones already in
    // flight pass solid tiles untested for that frame.
    if (kinds::solid(g.i3)) {
        for (int j = 1; j <= 5; ++j) {
            if (frame == Frame::Launch && !launched(g, j))
                continue;
            if (!overlaps_x(g, j) || !overlaps_y(g, j, g.i, g.i + 48))
                continue;
            if (frame == Frame::Launch)
                launch_hit(g, j, -1);
            else
                flight_hit(g, j);
        }
    }

    // Invisible box, over the whole cell width and the band's rows. Any negative t_y1 takes part,
    // with whatever band the last box cell left.
    if (g.i4c < 0) {
        for (int j = 1; j <= 5; ++j) {
            if (!overlaps_x(g, j) || !overlaps_y(g, j, g.i + g.ccy3, g.i + g.ccy4))
                continue;
            if (frame == Frame::Launch)
                launch_hit(g, j, 8);
            else
                flight_hit(g, j);
        }
    }
}

} // namespace game
