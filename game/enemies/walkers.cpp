// Walkers, the flyer and the fixed guns, and the enemy shots they fire. Every cell owns one enemy
// shot slot; a shot moves by its kind alone, in the turn step of its shooter's rule, so it is
// seen at its spawn point in the frame it is fired and moves from the next turn on. What frees a
// slot follows the cell's object, except the one retire that frees any slot far off the screen.
// The falling and rising blocks take their steps among these (game/enemies/falling_blocks.cpp).
#include "game/enemies/block_rules.h"
#include "game/enemies/enemy_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/cell_effects.h"
#include "game/state/game.h"

namespace game {

namespace {

    // ---- enemy shots

    // One turn of flight of a shot of `kind` in the cell's slot.
    void move_shot(Game& g, int32_t kind)
    {
        if (g.i8f != kind)
            return;
        switch (kind) {
        case 1:
            g.i8 += g.nps;
            break;
        case 2:
            g.i8 -= g.nps;
            break;
        case 3:
            g.i8b += g.sps;
            break;
        case 4:
            g.i8b += g.zps;
            break;
        case 5:
            g.i8b -= g.zps;
            break;
        case 6:
            g.i8b += g.zps2;
            break;
        case 8:
            g.i8 += 16;
            break;
        case 9:
            g.i8 -= 16;
            break;
        case 10:
            g.i8 -= 20;
            break;
        case 11:
            g.i8 += 20;
            break;
        case 12:
            g.i8 -= 16;
            break;
        case 13:
            g.i8 += 16;
            break;
        case 14:
            g.i8 += 24;
            break;
        case 15:
            g.i8 -= 24;
            break;
        case 16:
            g.i8b += 26;
            break;
        case 17:
            g.i8b -= 26;
            break;
        case 18:
            g.i8 -= 26;
            break;
        case 19:
            g.i8 += 26;
            break;
        case 20:
            g.i8 -= 20;
            break;
        case 21:
            g.i8 += 20;
            break;
        case 22:
            g.i8 -= 4;
            break;
        case 23:
            g.i8 += 4;
            break;
        case 26:
            g.i8 += 10;
            break;
        default:
            break;
        }
    }

    // The cell's slot takes a new shot, whatever it carried.
    void fire(Game& g, int32_t kind, int32_t x, int32_t y)
    {
        g.i8f = kind;
        g.i8 = x;
        g.i8b = y;
    }

    // ---- walkers and the flyer

    constexpr int32_t kPause = 1000; // the fire counter from here up: the firing pause
    constexpr int32_t kPauseEnd = 1024;

    int32_t object_x(const Game& g) { return g.i2 + g.i6; }
    int32_t step(const Game& g) { return 2 * g.i6b; }

    void flyer(Game& g)
    {
        // Turns at the room's edges whether or not it pauses.
        if (object_x(g) > g.a[13] + 6 && kinds::flyer_moving_right(g.i7)) {
            g.i7 = 28;
            g.i6 = g.a[13] + 8 + step(g) - g.i2;
        } else if (object_x(g) < g.a[1] && kinds::flyer_moving_left(g.i7)) {
            g.i7 = 27;
            g.i6 = g.a[1] - 2 - step(g) - g.i2;
        }
        if (g.i8c < kPause) {
            if (kinds::flyer_moving_right(g.i7))
                g.i6 += step(g);
            else if (kinds::flyer_moving_left(g.i7))
                g.i6 -= step(g);
        }
        move_shot(g, 3);
        if (!kinds::flyer(g.i7))
            return;
        if (g.i8c > g.i7b && g.i8c < kPause) {
            g.i8c = kPause;
            play_cell_sound(g, 21, g.channel_alert);
        }
        if (g.i8c == g.i4c + 1015) {
            fire(g, 3, object_x(g), g.i + 40);
            play_cell_sound(g, 22, g.channel_fire);
        }
    }

    // What differs between the three walker families.
    struct Family {
        bool (*is)(int32_t);
        bool (*facing_right)(int32_t);
        bool (*facing_left)(int32_t);
        int32_t entry_left, entry_right; // pictures on the room-entry frame (0: none here)
        int32_t hold_right, hold_left; // pause and hold pictures
        int32_t shot_right, shot_left; // shot kinds
        int32_t right_dx, left_dx, shot_dy; // spawn offsets from the walker's x and cell top
    };

    // Picture advance, also during the pause: the walk cycle of each direction wraps on itself.
    // The wraps belong to the walker: a plane-3 value just past a family (63, 127) placed in a
    // room is no walker and stays as it is.
    void advance_walker1(Game& g)
    {
        if (!kinds::walker1_on_entry(g.i7)) // 26 as placed counts too and becomes 14
            return;
        if (kinds::walker1(g.i7))
            g.i7 += 1;
        if (g.i7 == 23) // the right-walking cycle skips picture 23
            g.i7 = 24;
        if (g.i7 == g.mm[1])
            g.i7 = g.mm[2];
        if (g.i7 == g.mm[3])
            g.i7 = g.mm[4];
    }
    void advance_walker2(Game& g)
    {
        if (!kinds::walker2(g.i7))
            return;
        g.i7 += 1;
        if (g.i7 == 59)
            g.i7 = 55;
        if (g.i7 == 63)
            g.i7 = 59;
    }
    void advance_walker3(Game& g)
    {
        if (!kinds::walker3(g.i7))
            return;
        g.i7 += 1;
        if (g.i7 == 123)
            g.i7 = 119;
        if (g.i7 == 127)
            g.i7 = 123;
    }

    // The steps every family shares, from the room-entry facing to the hold picture.
    void walk(Game& g, const Family& f, void (*advance)(Game&))
    {
        if (f.entry_left != 0 && g.new_xy == 3 && f.is(g.i7)) {
            if (g.xpos < object_x(g))
                g.i7 = f.entry_left;
            if (g.xpos > object_x(g))
                g.i7 = f.entry_right;
        }
        if (g.i8c < kPause) {
            if (f.facing_right(g.i7))
                g.i6 += step(g);
            else if (f.facing_left(g.i7))
                g.i6 -= step(g);
        }
        advance(g);
        move_shot(g, f.shot_right);
        move_shot(g, f.shot_left);
        if (g.i8c > g.i7b && g.i8c < kPause && (g.i7 == f.hold_right || g.i7 == f.hold_left)) {
            g.i8c = kPause;
            play_cell_sound(g, 15, g.channel_alert);
        }
        if (g.i8c == g.i4c + 1015 && (f.facing_right(g.i7) || f.facing_left(g.i7))) {
            if (f.facing_right(g.i7))
                fire(g, f.shot_right, object_x(g) + f.right_dx, g.i + f.shot_dy);
            else
                fire(g, f.shot_left, object_x(g) + f.left_dx, g.i + f.shot_dy);
            play_cell_sound(g, 16, g.channel_fire);
        }
        if (g.i8c >= kPause && g.i8c <= 1026) {
            if (f.facing_right(g.i7))
                g.i7 = f.hold_right;
            else if (f.facing_left(g.i7))
                g.i7 = f.hold_left;
        }
    }

    bool walker1_or_placed(int32_t v) { return kinds::walker1_on_entry(v); }

    void walker_family1(Game& g)
    {
        // Family 1 is turned toward the hero by the room-entry set-up, not here; its muzzle
        // offsets are the pass's constants.
        const Family f { kinds::walker1, kinds::walker1_facing_right, kinds::walker1_facing_left, 0, 0, 25, 1, 1, 2,
            g.npxb, -g.npxc, 0 };
        walk(g, f, advance_walker1);
    }

    // A fire counter at the end of the pause starts the walk again, whatever the cell holds.
    void pause_end(Game& g)
    {
        if (g.i8c == kPauseEnd)
            g.i8c = 0;
    }

    // Turns at the room's edges, only while walking.
    void walker1_edges(Game& g)
    {
        if (g.i8c >= kPause)
            return;
        if (object_x(g) > g.a[13] + 24 && walker1_or_placed(g.i7)) {
            g.i7 = 12;
            g.i6 = 600 + step(g) - g.i2;
        }
        if (object_x(g) < g.a[1] - 24 && walker1_or_placed(g.i7)) {
            g.i7 = 24;
            g.i6 = -24 - step(g) - g.i2;
        }
    }

    void walker_family2(Game& g)
    {
        static constexpr Family f { kinds::walker2, kinds::walker2_facing_right, kinds::walker2_facing_left, 59, 55, 55,
            59, 13, 12, 28, -26, -8 };
        walk(g, f, advance_walker2);
        if (g.i8c >= kPause)
            return;
        if (object_x(g) > 600 && kinds::walker2_facing_right(g.i7)) {
            g.i7 = 62;
            g.i6 = 600 + step(g) - g.i2;
        }
        if (object_x(g) < -24 && kinds::walker2_facing_left(g.i7)) {
            g.i7 = 58;
            g.i6 = -22 - step(g) - g.i2;
        }
    }

    void walker_family3(Game& g)
    {
        static constexpr Family f { kinds::walker3, kinds::walker3_facing_right, kinds::walker3_facing_left, 119, 123,
            123, 119, 14, 15, 35, -35, 2 };
        walk(g, f, advance_walker3);
        if (g.i8c >= kPause)
            return;
        // Only a walker landing exactly on the edge turns; a longer step walks on out.
        if (object_x(g) == 600 && kinds::walker3_facing_right(g.i7)) {
            g.i7 = 119;
            g.i6 = 600 + step(g) - g.i2;
        }
        if (object_x(g) < -24 && kinds::walker3_facing_left(g.i7)) {
            g.i7 = 123;
            g.i6 = -24 - step(g) - g.i2;
        }
    }

    // ---- fixed guns

    struct Gun {
        int32_t object, kind, dx, dy; // spawn point from the cell's left and top
    };
    constexpr int32_t kKeepY = -99999; // a retire that leaves the shot's y where it is

    // The rules of one gun pair (or of a gun alone), and how their shots are freed.
    struct GunPair {
        Gun guns[2];
        int count;
        bool free_below, free_above; // y above 432, y below -48
        int32_t y_below, y_above; // y a freed shot is moved to (kKeepY: stays)
        bool free_aside; // x above 728 or below -96
    };

    bool holds(const GunPair& p, int32_t object)
    {
        for (int n = 0; n < p.count; ++n)
            if (p.guns[n].object == object)
                return true;
        return false;
    }

    void gun_pair(Game& g, const GunPair& p)
    {
        for (int n = 0; n < p.count; ++n)
            move_shot(g, p.guns[n].kind);
        for (int n = 0; n < p.count; ++n) {
            const Gun& gun = p.guns[n];
            if (g.i7 == gun.object && g.i8c == g.i7b && g.i20 == 0) {
                fire(g, gun.kind, g.i2 + gun.dx, g.i + gun.dy);
                play_cell_sound(g, 8, g.channel_fire);
            }
        }
        if (!holds(p, g.i7))
            return;
        // Re-arm only once the slot is free, whatever shot keeps it busy.
        if (g.i8c > g.i7b && g.i8f == 0)
            g.i8c = -32;
        // Both limits look at the y the shot had: a gun-50 shot freed past the room's foot and
        // put at -144 is not taken on to -240 by the limit at the top.
        if (p.free_below && g.i8b > 432) {
            g.i8f = 0;
            if (p.y_below != kKeepY)
                g.i8b = p.y_below;
        } else if (p.free_above && g.i8b < -48) {
            g.i8f = 0;
            if (p.y_above != kKeepY)
                g.i8b = p.y_above;
        }
        if (p.free_aside && (g.i8 > 728 || g.i8 < -96))
            g.i8f = 0;
    }

    const GunPair& guns_46_47()
    {
        static const GunPair p { { { 46, 9, -40, 0 }, { 47, 8, 38, 0 } }, 2, true, true, kKeepY, kKeepY, true };
        return p;
    }
    GunPair guns_50_51(const Game& g)
    {
        return { { { 50, 4, -4, g.npxb - 12 }, { 51, 5, -4, -g.npxc + 12 } }, 2, true, true, -144, -240, false };
    }
    const GunPair& gun_52()
    {
        static const GunPair p { { { 52, 6, 0, 0 }, {} }, 1, true, true, kKeepY, -240, false };
        return p;
    }
    const GunPair& guns_53_54()
    {
        static const GunPair p { { { 53, 11, 0, 0 }, { 54, 10, 0, 0 } }, 2, true, true, kKeepY, kKeepY, true };
        return p;
    }
    GunPair guns_97_98(const Game& g)
    {
        return { { { 97, 16, 0, g.npxb + 3 }, { 98, 17, 0, -g.npxc - 1 } }, 2, true, true, -240, -240, false };
    }
    const GunPair& guns_99_100()
    {
        static const GunPair p { { { 99, 18, -38, 0 }, { 100, 19, 36, 0 } }, 2, true, true, kKeepY, kKeepY, true };
        return p;
    }
    const GunPair& guns_192_193()
    {
        static const GunPair p { { { 192, 20, -34, -4 }, { 193, 21, 38, -4 } }, 2, true, true, kKeepY, kKeepY, true };
        return p;
    }

    // Any slot far off the screen is free, whatever the cell holds; this also frees a parked one.
    void universal_retire(Game& g)
    {
        if (g.i8 > 640 || g.i8 < -96)
            g.i8f = 0;
    }

    // The cycling trap's picture follows the cell's animation timer: 33 turns safe (32), then
    // 13 turns of 29 and one each of 30 and 31, 48 turns in all.
    void cycling_trap_pictures(Game& g)
    {
        if (!kinds::cycling_trap(g.i7))
            return;
        if (g.i4a >= 1 && g.i4a <= 13)
            g.i7 = 29;
        if (g.i4a == 14)
            g.i7 = 30;
        if (g.i4a == 15)
            g.i7 = 31;
        if (g.i4a == 16) {
            g.i7 = 32;
            g.i4a = -32;
        }
        if (g.i4a < 0)
            g.i7 = 32;
    }

} // namespace

void walkers_guns_and_blocks(Game& g)
{
    flyer(g);
    walker_family1(g);
    pause_end(g);
    walker1_edges(g);
    gun_pair(g, guns_46_47());
    gun_pair(g, guns_50_51(g));
    gun_pair(g, gun_52());
    universal_retire(g);
    cycling_trap_pictures(g);
    gun_pair(g, guns_53_54());
    walker_family2(g);
    walker_family3(g);
    falling_block_73(g);
    gun_pair(g, guns_97_98(g));
    gun_pair(g, guns_99_100());
    blocks_190_191(g);
    block_that_hit_the_hero(g);
    block_landing_test(g);
    block_landing_sequence(g);
    gun_pair(g, guns_192_193());
    // The timed emitters' shots, which ride in any cell's slot.
    move_shot(g, 26);
    move_shot(g, 22);
    move_shot(g, 23);
    g.i7_j = kinds::vertical_gun(g.i7) ? 1 : 0;
}

} // namespace game
