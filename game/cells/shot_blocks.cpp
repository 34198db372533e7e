// Hero shots against destructible blocks and objects. A shot that meets the cell's block or
// object only marks it (a pending hit naming the slot, kept in the room state); the cell's next
// turn destroys it, starts the explosion, plays the boom and ends the shot. Weapon 4 passes
// through what it destroys; its kills go to a ring of eight explosion slots.
#include "game/cells/cell_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/game.h"

namespace game {

namespace {

    // Rows of plane-3 values an object can be hit in, with its band (offsets from the cell's top).
    struct BandRow {
        int32_t first, last, top, bottom;
    };
    constexpr BandRow kObjectBands[] = {
        { 1, 26, 4, 48 },
        { 27, 28, 2, 44 },
        { 33, 36, 38, 48 },
        { 43, 45, 14, 30 },
        { 46, 47, 0, 48 },
        { 48, 49, 2, 46 },
        { 50, 50, 0, 40 },
        { 51, 51, 8, 48 },
        { 55, 62, 4, 44 },
        { 64, 66, 38, 48 },
        { 74, 76, 16, 42 },
        { 89, 96, 4, 40 },
        { 128, 133, 0, 28 },
        { 135, 140, 0, 28 },
        { 142, 147, 14, 36 },
        { 149, 154, 14, 36 },
        { 156, 156, 0, 48 },
        { 177, 180, 16, 32 },
        { 181, 187, 20, 48 },
        { 190, 190, 0, 10 },
        { 191, 191, 38, 48 },
        { 192, 193, 6, 30 },
        { 196, 199, 40, 48 },
        { 282, 282, 14, 38 },
        { 283, 283, 24, 48 },
        { 292, 292, 4, 44 },
    };

    // What a hit object becomes: the fate stored in its third room state.
    int32_t object_fate(int32_t object)
    {
        if (kinds::fire_pit(object))
            return 2; // becomes 188
        if (object == 192)
            return 3; // becomes 195
        if (object == 193)
            return 4; // becomes 194
        if (object == 282)
            return 5; // becomes 242
        if (object == 283)
            return 6; // becomes 242
        return 1; // removed
    }

    bool pending_hit(int32_t state) { return (state >= 11 && state <= 15) || (state >= 21 && state <= 25); }
    bool weapon4(int32_t go) { return go == 7 || go == 8; }

    void end_shot(Game& g, int j)
    {
        g.pula[j].go = 0;
        g.pula[j].y = -100;
    }

    void boom(Game& g) { play_cell_sound(g, 1, g.channel_boom); }

} // namespace

void block_margins_and_object_band(Game& g)
{
    // A checkpoint tile or its like trims every block hit after it, until another such tile.
    if (kinds::hit_margin_tile(g.i4)) {
        const int32_t margin = g.i4 == 13 ? 4 : 2;
        g.cx = margin;
        g.cx2 = margin;
    }

    g.ccy = 0;
    g.ccy2 = 0;
    g.ccf = 0;
    g.ccf2 = 0;
    for (const BandRow& r : kObjectBands)
        if (g.i4b >= r.first && g.i4b <= r.last) {
            g.ccy = r.top;
            g.ccy2 = r.bottom;
            g.ccf = r.first - 1;
            g.ccf2 = r.last + 1;
            break;
        }
}

void resolve_pending_hits(Game& g)
{
    // The block.
    if (g.i5 >= 11 && g.i5 <= 15) {
        const int j = g.i5 - 10;
        g.i5 = 1;
        start_explosion(g, 10 + j, -1, g.i2, g.i);
        end_shot(g, j);
        boom(g);
    } else if (g.i5 >= 21 && g.i5 <= 25) {
        g.i5 = 1;
        g.booms[0].boom += 1; // a weapon-4 kill; its explosion follows below
        boom(g);
    }

    // The object.
    if (pending_hit(g.i20)) {
        if (g.i20 <= 15) {
            const int j = g.i20 - 10;
            start_explosion(g, 5 + j, -1, g.i2 + g.i6, g.i);
            end_shot(g, j);
        } else {
            g.booms[0].boom += 1;
        }
        boom(g);
        g.i20 = object_fate(g.i4b);
    }
}

void shots_against_blocks_and_objects(Game& g)
{
    // Blocks first for every slot, then objects: the lowest slot that overlaps owns the hit.
    for (int j = 1; j <= 5; ++j) {
        const HeroShot& s = g.pula[j];
        if (g.i2 + g.cx < s.x + g.wxb[j] + 48 && s.x + g.wxa[j] < g.i2 - g.cx2 + 48 && g.i < s.y + g.wyb[j] + 48
            && s.y + g.wya[j] < g.i + 48 && g.i5 == 0 && kinds::destructible_block(g.i4))
            g.i5 = (weapon4(s.go) ? 20 : 10) + j;
    }
    for (int j = 1; j <= 5; ++j) {
        const HeroShot& s = g.pula[j];
        const int32_t left = g.i2 + g.i6;
        if (left < s.x + g.wxb[j] + 48 && s.x + g.wxa[j] < left + 48 && g.i + g.ccy < s.y + g.wyb[j] + 48
            && s.y + g.wya[j] < g.i + g.ccy2 && g.i20 == 0 && g.ccf < g.i4b && g.i4b < g.ccf2)
            g.i20 = (weapon4(s.go) ? 20 : 10) + j;
    }

    // Weapon-4 kills: an odd counter means a kill of this turn still without its explosion.
    int32_t& boom0 = g.booms[0].boom;
    if (boom0 % 2 != 0 && boom0 >= 1 && boom0 <= 13) {
        start_explosion(g, 16 + (boom0 - 1) / 2, -1, g.i2 + g.i6, g.i);
        boom0 += 1;
    } else if (boom0 >= 15) {
        start_explosion(g, 23, -1, g.i2 + g.i6, g.i);
        boom0 = 0;
    }
}

} // namespace game
