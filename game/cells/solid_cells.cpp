// The hero against the solid shapes of one cell: set onto floors, bridges, steps and platforms,
// pushed out under ceilings and held back at walls. Each correction moves the hero at once, so
// the rules after it, in this cell and the later ones, see him where he was put. The hero step
// later in the frame reads the flags (standing, the four wall flags) and the new position.
#include "game/cells/cell_rules.h"
#include "game/rooms/level_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/game.h"

namespace game {

namespace {

    // A span [left, right) of room x; a probe overlaps it when its right end is greater than
    // left and its left end less than right.
    struct Span {
        int32_t left, right;
    };

    // Lower and upper bound, both exclusive.
    struct Band {
        int32_t low, high;
    };

    bool inside(int32_t v, Band b) { return v > b.low && v < b.high; }
    bool probe(int32_t from, int32_t to, Span s) { return to > s.left && from < s.right; }

    enum class Wall { Full, Thin };

    class Hero {
    public:
        explicit Hero(Game& g)
            : g(g)
        {
        }

        int32_t feet() const { return g.ypos + 84; }
        bool foot(Span s) const { return probe(g.xpos + 23, g.xpos + 25, s); }
        bool wide_foot(Span s) const { return probe(g.xpos + 22, g.xpos + 26, s); }
        // Solid tiles, half blocks and invisible boxes look ahead of a sideways jump; edge tiles not.
        bool head(Span s, bool shifted) const
        {
            const int32_t shift = shifted ? -3 * g.xpos_prijok : 0;
            return probe(g.xpos + 23 + shift, g.xpos + 25 + shift, s);
        }
        bool front_right(Span s) const { return probe(g.xpos + 29, g.xpos + 33, s); }
        bool front_left(Span s) const { return probe(g.xpos + 15, g.xpos + 19, s); }

        // Takes back this frame's sideways jump move, at most once a pass.
        void undo(Span s, Band feet_band)
        {
            if (g.pr_time >= 11 && g.stop_prijok == 0 && foot(s) && inside(feet(), feet_band) && g.player_sdwig == 0) {
                g.xpos -= 8 * g.xpos_prijok;
                g.player_sdwig = 1;
            }
        }

        // Sets the feet onto `top` when they are in the band, on the ground or from `phase` on.
        void land(int32_t phase, Span s, Band feet_band, int32_t top, bool wide = false)
        {
            if ((g.pr_time == 0 || g.pr_time >= phase) && (wide ? wide_foot(s) : foot(s))
                && inside(feet(), feet_band)) {
                g.ypos = top - 84;
                g.stop_prijok = 1;
            }
        }

        // A head in the band (ypos + headroom inside it) is put under `bottom`; the rise ends.
        void ceiling(Span s, bool shifted, Band band, int32_t bottom, int32_t headroom = 0)
        {
            if (head(s, shifted) && g.ypos + headroom > band.low && g.ypos < band.high) {
                g.ypos = bottom;
                g.pr_time = 10;
            }
        }

        bool body_in(Band band, Wall w) const
        {
            return g.ypos + 82 > band.low && g.ypos + (w == Wall::Thin ? 7 : 10) < band.high;
        }

        // A wall the hero meets facing right (thin walls: only while jumping right).
        void right_wall(Wall w, Span s, Band band, int32_t x)
        {
            if (g.playerRazworot != 2 || (w == Wall::Thin && g.xpos_prijok != 1) || !front_right(s)
                || !body_in(band, w))
                return;
            g.xpos = x;
            g.block_right = 1;
            if (w == Wall::Full)
                g.block_right2 = 1;
            if (g.xpos_prijok > 0)
                g.xpos_prijok = 0;
        }

        void left_wall(Wall w, Span s, Band band, int32_t x)
        {
            if (g.playerRazworot != 1 || (w == Wall::Thin && g.xpos_prijok != -1) || !front_left(s)
                || !body_in(band, w))
                return;
            g.xpos = x;
            g.block_left = 1;
            if (w == Wall::Full)
                g.block_left2 = 1;
            if (g.xpos_prijok < 0)
                g.xpos_prijok = 0;
        }

    private:
        Game& g;
    };

} // namespace

void hero_against_solid_cells(Game& g, int k)
{
    Hero h(g);
    const int32_t X = g.i2;
    const int32_t Y = g.i;
    const Span whole { X, X + 48 };
    const Band full_height { Y, Y + 48 };
    const bool solid = kinds::solid(g.i3);
    const bool half_block = kinds::half_block_tile(g.i3) && g.i4c == -1;

    // Solid tile: floor. Falling feet up to 61 px into the tile are still set onto it.
    if (solid) {
        h.undo(whole, { Y - 2, Y + 52 });
        h.land(11, whole, { Y - 2, Y + 62 }, Y);
    }

    // Thin walls: the level-0 wall tile, and the thin walls at the edges of edge tiles.
    if (kinds::thin_wall_tile(g.i4) && g.l == 0) {
        h.right_wall(Wall::Thin, { X, X + 8 }, full_height, X - 32);
        h.left_wall(Wall::Thin, { X + 40, X + 48 }, full_height, X + 32);
    }
    if (kinds::edge_tile_left(g.i3))
        h.right_wall(Wall::Thin, { X, X + 8 }, full_height, X - 32);
    if (kinds::edge_tile_right(g.i3))
        h.left_wall(Wall::Thin, { X + 40, X + 48 }, full_height, X + 32);
    if (kinds::edge_tile(g.i3))
        h.ceiling(whole, false, { Y + 6, Y + 48 }, Y + 48);

    // Solid tile: ceiling and walls; in the top row the walls reach 96 px above the room.
    if (solid) {
        h.ceiling(whole, true, { Y + 6, Y + 48 }, Y + 48);
        h.right_wall(Wall::Full, whole, full_height, X - 32);
        h.left_wall(Wall::Full, whole, full_height, X + 32);
        if (Y == g.b[1]) {
            h.right_wall(Wall::Full, whole, { Y - 96, Y + 48 }, X - 32);
            h.left_wall(Wall::Full, whole, { Y - 96, Y + 48 }, X + 32);
        }
    }

    // Half wall: stops a hero moving right only.
    if (kinds::half_wall(g.i7))
        h.right_wall(Wall::Full, { X + 24, X + 48 }, full_height, X - 8);

    if (kinds::bridge(g.i7)) {
        const Band feet { Y - 2, Y + g.ypos_sin2 + 4 };
        h.undo(whole, feet);
        h.land(10, whole, feet, Y);
    }

    // Half block, top 26 px: ceiling and walls, no floor (the hero passes through from above).
    if (half_block && g.i7b == 1) {
        h.ceiling(whole, true, { Y + 6, Y + 26 }, Y + 26);
        h.right_wall(Wall::Full, whole, { Y, Y + 26 }, X - 32);
        h.left_wall(Wall::Full, whole, { Y, Y + 26 }, X + 32);
    }

    if (kinds::half_bridge(g.i7)) {
        const Band feet { Y - 4, Y + g.ypos_sin2 + 4 };
        h.undo({ X, X + 24 }, feet);
        h.land(10, { X, X + 24 }, feet, Y);
    }

    // Half block, top-left quarter.
    if (half_block && g.i7b == 2) {
        const Span left_half { X, X + 24 };
        h.ceiling(left_half, true, { Y + 6, Y + 26 }, Y + 26);
        h.right_wall(Wall::Full, left_half, { Y, Y + 26 }, X - 32);
        h.left_wall(Wall::Full, left_half, { Y, Y + 26 }, X + 8);
    }

    // Half block, right half.
    if (half_block && g.i7b == 3) {
        const Span right_half { X + 24, X + 48 };
        const Band feet { Y - 4, Y + g.ypos_sin2 + 2 };
        h.undo(right_half, feet);
        h.land(10, right_half, feet, Y);
        h.ceiling(right_half, true, { Y + 6, Y + 48 }, Y + 48);
        h.right_wall(Wall::Full, right_half, full_height, X - 8);
        h.left_wall(Wall::Full, right_half, { Y, Y + 26 }, X + 32);
    }

    // One-way platform: caught from above only, within this frame's fall step.
    if (kinds::one_way_platform(g.i4)) {
        const Band feet { Y - 4, Y + g.ypos_sin2 + 2 };
        h.undo(whole, feet);
        h.land(10, whole, feet, Y);
    }

    // Invisible box: the band of the last box cell visited, on every level but 8 to 12.
    if (g.i4c < -1 && rooms::boxes_stop_hero(g.l)) {
        const Span box { X + g.ccx3, X + g.ccx4 };
        const Band feet { Y - 2, Y + g.ypos_sin2 + 2 };
        h.undo(box, feet);
        h.land(10, box, feet, Y);
        h.ceiling(box, true, { Y + g.ccy3, Y + g.ccy4 }, Y + g.ccy4, 16);
        h.right_wall(Wall::Full, box, { Y + g.ccy3, Y + g.ccy4 }, X - 32);
        h.left_wall(Wall::Full, box, { Y + g.ccy3, Y + g.ccy4 }, X + 32);
    }

    // The last cell of the pass frees the sideways undo for the next frame.
    if (k == rooms::kCells)
        g.player_sdwig = 0;

    // Steps: stood on 18 px below the cell's top; each walls one direction.
    if (kinds::step(g.i4b))
        h.land(11, whole, { Y + 16, Y + 48 }, Y + 18, true);
    if (kinds::step_wall_on_left(g.i4b))
        h.right_wall(Wall::Full, whole, { Y + 18, Y + 48 }, X - 32);
    if (kinds::step_wall_on_right(g.i4b))
        h.left_wall(Wall::Full, whole, { Y + 18, Y + 48 }, X + 32);
}

} // namespace game
