// The triggers at the end of a cell's turn: checkpoints, the exit and teleporters, pick-ups, the
// end of the cell's enemy shot impact, its snowflake, its draw pass and the darkness of level 15.
// Most results are flags for the hero step, the pick-up step and the drawing later in the frame.
#include "game/base/keys.h"
#include "game/cells/cell_rules.h"
#include "game/rooms/level_rules.h"
#include "game/rooms/object_kinds.h"
#include "game/state/game.h"

namespace game {

namespace {

    constexpr int kDownKey = keys::Down;

    // The hero's body touches the cell (checkpoints, exits).
    bool touches(const Game& g, int32_t X, int32_t Y)
    {
        return g.xpos + 28 > X && g.xpos + 20 < X + 48 && g.ypos + 84 > Y && g.ypos < Y + 48;
    }

    // The hero's centre line is inside the cell (teleporters).
    bool centred(const Game& g, int32_t X, int32_t Y)
    {
        return g.xpos + 24 > X && g.xpos + 24 < X + 48 && g.ypos + 84 > Y && g.ypos < Y + 48;
    }

    // Items are taken where the hero stood before this frame's jump move.
    bool picks_up(const Game& g, int32_t X, int32_t Y)
    {
        return g.xpos2 + 25 > X + 8 && g.xpos2 + 23 < X + 40 && g.ypos2 + 84 > Y + 28 && g.ypos2 < Y + 48;
    }

    // The respawn point moves here unless it is here already; the energy is emptied.
    void checkpoint(Game& g, int32_t X, int32_t Y)
    {
        if (g.old_level_X == g.level_x && g.old_level_Y == g.level_y && g.oldX == X && g.oldY == Y - 36)
            return;
        g.weapon_energy = 0;
        g.xkr = X;
        g.ykr = Y - 36;
        g.old_level_X = g.level_x;
        g.old_level_Y = g.level_y;
        g.oldX = X;
        g.oldY = Y - 36;
        play_cell_sound(g, 23);
    }

    void teleport(Game& g)
    {
        g.player_function = 7;
        g.block_teleport = 1;
        g.tabt_y1 = g.i4c;
        g.tabt_y2 = g.i4d;
    }

    int32_t random_int(float high) { return static_cast<int32_t>(pl::Rnd(0.0f, high)); }

    void snowflake(Game& g)
    {
        if (g.snow == 0) {
            g.i14 = -48;
            g.i15 = -48;
        }
        if (g.snow == 1)
            g.snow_go += 1;
        // The first frame of snow scatters all flakes over the screen.
        if (g.snow_go >= 1 && g.snow_go <= rooms::kCells) {
            g.i14 = random_int(640.0f);
            g.i15 = random_int(480.0f);
        }
        if (g.snow_go > rooms::kCells) {
            g.i15 += g.i13 + 1;
            g.i14 += g.i13;
            if (g.i15 > 432) {
                g.i15 = -48;
                g.i14 = random_int(640.0f);
                g.i13 = random_int(4.0f);
            }
        }
    }

    void darkness(Game& g, int k)
    {
        const bool dark_here = kinds::darkness_object(g.i7);
        if (dark_here)
            g.shadow1 = 1;
        if (k == 1)
            g.shadow3 = 0;
        if (g.shadow1 == 1 && !dark_here)
            g.shadow3 += 1;
        // A whole pass without a darkness object lights the room up again, with a flash.
        if (k == rooms::kCells && g.shadow1 == 1 && g.shadow3 == rooms::kCells) {
            g.shadow3 = 0;
            g.shadow1 = 2;
        }
    }

} // namespace

void cell_triggers(Game& g, int k)
{
    const int32_t X = g.i2;
    const int32_t Y = g.i;

    if (kinds::checkpoint_tile(g.i4) && touches(g, X, Y))
        checkpoint(g, X, Y);
    if (kinds::checkpoint_object(g.i7) && touches(g, X, Y))
        checkpoint(g, X, Y);

    // The exit as placed shows closed; it opens in the first pass that finds three chips held.
    if (kinds::closed_exit(g.i4) && g.i4 != g.exit_frame)
        g.i4 = g.exit_frame;
    if (rooms::exit_opens(g.chip) && g.i4 == g.exit_frame)
        g.i4 = g.exit_frame2;

    // Exits and teleporters are taken with Down (or the joystick held down, whatever the
    // joystick option), standing on the ground.
    if (g.pr_time == 0 && (pl::KeyDown(kDownKey) != 0 || pl::JoyY(0) > 0.0f)) {
        if (kinds::open_exit(g.i4) && touches(g, X, Y)) {
            g.player_function = 7;
            g.end_level = 1;
        }
        if (kinds::teleporter_tile(g.i4) && centred(g, X, Y))
            teleport(g);
        if (kinds::teleporter_object(g.i7) && centred(g, X, Y))
            teleport(g);
    }

    if (picks_up(g, X, Y)) {
        if (kinds::weapon_item(g.i4) && g.i5 == 0) {
            g.i5 = 1;
            g.take_weapon += 1;
        }
        if (kinds::energy_item(g.i4b) && g.i20 == 0) {
            g.i20 = 1;
            g.take_weapon += 1;
        }
        if (kinds::chip_item(g.i4) && g.i5a == 0) {
            g.i5a = 1;
            g.take_chip += 1;
        }
    }

    // The enemy shot's impact counts down; at -1 the shot is parked, at 0 its slot is free.
    if (g.i8f >= -9 && g.i8f <= -1) {
        g.i8f += 1;
        if (g.i8f == -1) {
            g.i8 = 1700;
            g.i8b = 1700;
        }
    }

    snowflake(g);

    g.i9 = kinds::drawn_after_marker(g.i7) ? -10 : 0;

    if (g.l == 15)
        darkness(g, k);
}

} // namespace game
