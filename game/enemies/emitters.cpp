// Timed emitters and vertical guns. An emitter has no slot of its own: when due it puts its shot
// into the slot of whichever cell is taking its turn, if that slot is free, so one emitter can
// keep several shots in flight in other cells' slots. The emitter is read and re-armed straight
// in the cell record; the cells before it in the pass see last frame's counter. Vertical guns
// fire through their own slot, re-arm after a random wait, and never carry an emitter's shot.
#include "game/enemies/enemy_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/cell_effects.h"
#include "game/state/game.h"

#include <cstdint>

namespace game {

namespace {

    constexpr int32_t kEmitterLeft = 200, kEmitterRight = 201, kEmitterFast = 281;
    constexpr int32_t kGunUp = 202, kGunDown = 203;

    bool is_emitter(int32_t v) { return kinds::timed_emitter(v); }
    bool is_vertical_gun(int32_t v) { return kinds::vertical_gun(v); }

    // A random wait truncated toward zero. A sum beyond the integers (a period placed near the
    // top of the range) stops at the nearest end instead of being undefined.
    int32_t whole(float v)
    {
        if (v >= 2147483648.0f)
            return INT32_MAX;
        if (v < -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(v);
    }
    int32_t period_plus_random(int32_t period, float low, float high)
    {
        return whole(static_cast<float>(period) + pl::Rnd(low, high));
    }

    // The emitter's fire counter after it fired. A fast emitter high up in the room fires again
    // a few turns later whatever its period; one low down waits its period again.
    int32_t emitter_rearm(int m, int32_t emitter, int32_t period)
    {
        if (emitter == kEmitterFast) {
            if (m <= 39)
                return period_plus_random(period, -16.0f, -8.0f);
            if (m <= 52)
                return period_plus_random(period, -20.0f, -12.0f);
            return whole(pl::Rnd(-16.0f, -8.0f));
        }
        if (emitter == kEmitterLeft && m == 8)
            return whole(pl::Rnd(-82.0f, -80.0f));
        return whole(pl::Rnd(-80.0f, -48.0f));
    }

    // The lowest-numbered due emitter of the room fires into the current cell's free slot.
    void emitter_scan(Game& g)
    {
        if (g.i8f != 0 || g.i7_j != 0)
            return;
        for (int m = 1; m <= rooms::kCells; ++m) {
            Cell& e = g.cells[m];
            if (e.f4_fire < e.f4_time2 || !is_emitter(e.f4))
                continue;
            const int32_t left = g.a[rooms::cellColumn(m)];
            const int32_t top = g.b[rooms::cellRow(m)];
            if (e.f4 == kEmitterLeft) {
                g.i8f = 22;
                g.i8 = left - 36;
            } else if (e.f4 == kEmitterRight) {
                g.i8f = 23;
                g.i8 = left + 36;
            } else {
                g.i8f = 26;
                g.i8 = left + 36;
            }
            g.i8b = top;
            // For the current cell itself the write-back stores the working copy's counter over
            // this re-arm, so such an emitter stays due and fires once more elsewhere.
            e.f4_fire = emitter_rearm(m, e.f4, e.f4_time2);
            return;
        }
    }

    void set_emitted_picture(Game& g)
    {
        switch (g.i8f) {
        case 22:
            g.i8g = 15;
            break;
        case 23:
        case 26:
            g.i8g = 16;
            break;
        case 24:
            g.i8g = 17;
            break;
        case 25:
            g.i8g = 18;
            break;
        default:
            break;
        }
    }

    void vertical_guns(Game& g)
    {
        if (g.i8f == 24)
            g.i8b -= g.zps;
        if (g.i8f == 25)
            g.i8b += 20;

        if (g.i8c == g.i7b && g.i20 == 0 && is_vertical_gun(g.i7)) {
            g.i8f = g.i7 == kGunUp ? 24 : 25;
            g.i8 = g.i2 + 4;
            g.i8b = g.i7 == kGunUp ? g.i - 34 : g.i + 38;
            play_cell_sound(g, 8, g.channel_fire);
        }
        if (g.i8c > g.i7b && is_vertical_gun(g.i7) && g.i8f == 0)
            g.i8c = period_plus_random(g.i7b, -64.0f, -32.0f);
        if (is_vertical_gun(g.i7) && (g.i8b > 432 || g.i8b < -48)) {
            g.i8f = 0;
            g.i8b = -240;
        }
    }

} // namespace

void emitters_and_vertical_guns(Game& g)
{
    emitter_scan(g);
    // An emitter's own cell frees its slot once the shot in it has left the room.
    if ((g.i7 == kEmitterLeft || g.i7 == kEmitterRight) && (g.i8 > 728 || g.i8 < -96))
        g.i8f = 0;
    set_emitted_picture(g);
    vertical_guns(g);
}

} // namespace game
