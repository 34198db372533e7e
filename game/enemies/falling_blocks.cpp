// Falling and rising blocks. A block counts down while the hero stands in its trigger zone, then
// moves until its band meets a block-landing support in its column, shows a landing sequence of
// debris and is gone. A block that started to move while the hero was alive is marked in the
// room state, so it is missing on every later visit of the room.
//
// The moving and landing states live in the cell's time parameter, and the steps that move and
// land act on that value whatever the cell's object is.
#include "game/enemies/block_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/cell_effects.h"
#include "game/state/game.h"

namespace game {

namespace {

    constexpr int32_t kFalling8 = 1000; // block 73, 8 px a turn down
    constexpr int32_t kFalling16 = 1001; // block 190, 16 px a turn down
    constexpr int32_t kRising16 = 1002; // block 191, 16 px a turn up
    constexpr int32_t kLanding = 1010; // landing found; 1011..1019 the sequence

    bool is_block(int32_t v) { return kinds::falling_block(v) || kinds::rising_block(v); }

    // The hero's picture spans xpos+16 .. xpos+36 across; a block notices him when that span
    // overlaps the block's own span.
    bool hero_across(const Game& g, int32_t from, int32_t to)
    {
        return g.xpos + 36 >= g.i2 + from && g.xpos + 16 <= g.i2 + to;
    }

    // One turn of the countdown while the hero is in the zone; past the limit the block starts
    // to move, and is marked gone for later visits unless the hero is already dying.
    void count_down(Game& g, int32_t limit, int32_t moving_state)
    {
        if (g.i7b >= kLanding)
            return;
        g.i6b -= 1;
        if (g.i6b < limit) {
            g.i7b = moving_state;
            if (g.death == 0)
                g.i20 = -1;
        }
    }

    // A block marked as started is removed on the room-entry frame (the object fate does it).
    void remove_if_started_before(Game& g)
    {
        if (g.new_xy == 3 && g.i20 == -1)
            g.i20 = 1;
    }

} // namespace

void falling_block_73(Game& g)
{
    if (g.i7 == 73) {
        remove_if_started_before(g);
        if (hero_across(g, 8, 40))
            count_down(g, -5, kFalling8);
    }
    if (g.i7b == kFalling8)
        g.i6a += 8;
}

void blocks_190_191(Game& g)
{
    if (g.i7 == 190 || g.i7 == 191) {
        if (g.new_xy == 3) {
            remove_if_started_before(g);
            g.i6b = 8;
        }
        if (g.i7 == 190 && hero_across(g, 0, 48) && g.ypos > g.i + 36)
            count_down(g, 1, kFalling16);
        else if (g.i7 == 191 && hero_across(g, 0, 48) && g.ypos + 86 < g.i + 38)
            count_down(g, 1, kRising16);
    }
    if (g.i7b == kFalling16)
        g.i6a += 16;
    else if (g.i7b == kRising16)
        g.i6a -= 16;
}

void block_that_hit_the_hero(Game& g)
{
    if (g.i20 == -2)
        g.i20 = 1;
}

void block_landing_test(Game& g)
{
    // The column as the record holds it now: this frame's values for the cells above that
    // have had their turn, last frame's for this cell and those below.
    const int column = g.i2 / rooms::kCellSize + 1;
    for (int r = 1; r <= rooms::kRows; ++r) {
        const Cell& c = g.cells[rooms::cellIndex(r, column)];
        g.ccb[r] = c.f;
        g.ccd[r] = c.f3;
    }

    // Band of the block picture that meets a support (top, bottom), where its debris stands,
    // and how far its own picture shifts in the landing frame.
    switch (g.i7) {
    case 73:
        g.prp1 = 18, g.prp2 = 48, g.prp3 = 9, g.prp4 = 0;
        break;
    case 190:
        g.prp1 = 26, g.prp2 = 36, g.prp3 = -5, g.prp4 = -4;
        break;
    case 191:
        g.prp1 = 38, g.prp2 = 48, g.prp3 = 29, g.prp4 = 10;
        break;
    default:
        break;
    }

    if (!is_block(g.i7))
        return;
    const int32_t top = g.i + g.i6a;
    for (int r = 1; r <= rooms::kRows; ++r) {
        const bool meets = top + g.prp2 >= g.b[r] + g.ccy3 && top + g.prp1 <= g.b[r] + g.ccy4;
        const bool support = (g.ccb[r] < g.cc && g.ccd[r] <= 240) || kinds::block_landing_support(g.ccd[r]);
        if (meets && support && g.i7b < kLanding)
            g.i7b = kLanding;
    }
}

void block_landing_sequence(Game& g)
{
    // Tested from the last state down, so each state advances by exactly one a turn.
    if (g.i7b == 1019) {
        g.i7 = 0;
        g.i7b = 0;
    }
    for (int32_t state = 1018; state >= 1011; --state) {
        if (g.i7b == state) {
            g.i7 = 254 - (1018 - state); // debris 254 .. 247
            g.i7b = state + 1;
            if (state == 1011)
                g.i6a += g.prp3 - g.prp4;
        }
    }
    if (g.i7b == kLanding) {
        g.i7b = 1011;
        g.i6a += g.prp4;
        play_cell_sound(g, 1, g.channel_boom);
    }
}

} // namespace game
