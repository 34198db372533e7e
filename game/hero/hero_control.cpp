// The hero step's control part: the arrow keys and the joystick, the control states (idle,
// turning, stepping, in the air, landing, teleporting), the fall start and the teleport sequence
// with the level exit; and the hero step that runs it, the death and the explosions in turn.
#include "game/hero/hero_rules.h"
#include "game/hero/hero_tables.h"
#include "game/state/game.h"

namespace game {
namespace hero {

    namespace {

        // Control states (player_function).
        constexpr int32_t kIdle = 0, kTurnRight = 1, kTurnLeft = 2, kStepLeft = 3, kStepRight = 4, kInAir = 5,
                          kLanding = 6, kTeleport = 7, kDead = 8;
        constexpr int32_t kFacingLeft = 1, kFacingRight = 2;

        // The joystick counts only while the option `joy` is 0.
        struct Stick {
            float x = 0.0f, y = 0.0f;
            bool on = false;
        };
        Stick read_stick(const Game& g)
        {
            Stick s;
            if (g.joy == 0) {
                s.on = true;
                s.x = pl::JoyX(0);
                s.y = pl::JoyY(0);
            }
            return s;
        }

        void start_jump(Game& g, int32_t direction)
        {
            g.player_function = kInAir;
            g.block = 1;
            g.stop_prijok = 0;
            g.xpos_prijok = direction;
            g.xpos_prijok2 = direction;
            if (direction == 1)
                g.playerRazworot = kFacingRight; // at once, without a turn
            if (direction == -1)
                g.playerRazworot = kFacingLeft;
            if (g.playerRazworot == kFacingLeft)
                g.player_sprite = 6;
            if (g.playerRazworot == kFacingRight)
                g.player_sprite = 7;
        }

        void read_input(Game& g, const Stick& stick)
        {
            const int32_t pf = g.player_function;
            if (pf == kDead || pf == kInAir || pf == kTurnRight || pf == kTurnLeft)
                return;
            if (g.block_teleport == 1 || g.block == 1)
                return;
            const bool right = pl::KeyDown(kKeyRight) != 0;
            const bool left = pl::KeyDown(kKeyLeft) != 0;
            const bool up = pl::KeyDown(kKeyUp) != 0;
            if (right && left) // both arrows: neither walking nor jumping
                return;
            const bool stick_right = stick.on && stick.x > 0.0f;
            const bool stick_left = stick.on && stick.x < kJoyDeadZone;
            const bool stick_up = stick.on && stick.y < kJoyDeadZone;

            if (g.block_right != 1 && (right || stick_right))
                g.player_function = g.playerRazworot == kFacingLeft ? kTurnRight : kStepRight;
            if (g.block_left != 1 && (left || stick_left))
                g.player_function = g.playerRazworot == kFacingRight ? kTurnLeft : kStepLeft;

            // Each later jump test overrides an earlier one; walls refuse none of them.
            if (up || stick_up)
                start_jump(g, 0);
            if (right && up)
                start_jump(g, 1);
            if (left && up)
                start_jump(g, -1);
            if (pl::KeyDown(kKeyJumpRight))
                start_jump(g, 1);
            if (pl::KeyDown(kKeyJumpLeft))
                start_jump(g, -1);
            if (stick_right && stick_up)
                start_jump(g, 1);
            if (stick_left && stick_up)
                start_jump(g, -1);
        }

        void turn_right(Game& g, const Stick& stick)
        {
            g.razworot_time += 1;
            if (g.razworot_time == 1)
                g.player_sprite = 3;
            if (g.razworot_time == 2)
                g.player_sprite = 2;
            if (g.razworot_time == 3) {
                g.razworot_time = 0;
                g.playerRazworot = kFacingRight;
                g.player_function = kIdle;
                g.block_left = 0;
                g.shagi = 0;
                g.xpos_prijok = 1;
                g.xpos_prijok2 = 1;
                const bool held = pl::KeyDown(kKeyRight) != 0 || (stick.on && stick.x > 0.0f);
                if (held && g.block_right2 == 0)
                    g.player_function = kStepRight;
            }
        }

        void turn_left(Game& g, const Stick& stick)
        {
            g.razworot_time -= 1;
            if (g.razworot_time == -1)
                g.player_sprite = 3;
            if (g.razworot_time == -2)
                g.player_sprite = 4;
            if (g.razworot_time == -3) {
                g.razworot_time = 0;
                g.playerRazworot = kFacingLeft;
                g.player_function = kIdle;
                g.block_right = 0;
                g.shagi = 0;
                g.xpos_prijok = -1;
                g.xpos_prijok2 = -1;
                // Here any leftward reading of the stick counts, not only one past the dead zone.
                const bool held = pl::KeyDown(kKeyLeft) != 0 || (stick.on && stick.x < 0.0f);
                if (held && g.block_left2 == 0)
                    g.player_function = kStepLeft;
            }
        }

        void step_sound(const Game& g)
        {
            if (g.l > -20)
                play_sound(g, 2);
        }

    } // namespace

    HeroStep hero_control(Game& g)
    {
        const Stick stick = read_stick(g);

        // 1. Input. A direction or jump key held while an exit (not a teleporter) has just set
        // the teleport state replaces it: the hero walks on, but the exit stays armed, so the
        // next teleporter he takes leaves the level.
        read_input(g, stick);

        // 2, 3. Turns.
        if (g.player_function == kTurnRight)
            turn_right(g, stick);
        if (g.player_function == kTurnLeft)
            turn_left(g, stick);

        // 4. Fall start: nothing reported standing; the jump step runs once more at once.
        if (g.stop_prijok == 0 && g.player_function != kTeleport && g.player_function != kInAir && g.death == 0) {
            g.player_function = kInAir;
            g.pr_time = 11;
            g.prawka_padeniya = 1;
            jump_step(g);
        }

        // 5. Idle picture.
        if (g.player_function == kIdle) {
            if (g.playerRazworot == kFacingLeft)
                g.player_sprite = 5;
            if (g.playerRazworot == kFacingRight)
                g.player_sprite = 1;
            g.shagi = 0;
        }

        // 6, 7. One step of the ten-frame walk cycle; holding the key starts the next step in the
        // next frame.
        if (g.player_function == kStepRight) {
            g.shagi += 1;
            g.block_left2 = 0;
            g.player_sprite = 7 + g.shagi;
            g.xpos += 8;
            if (g.shagi == 2 || g.shagi == 7)
                step_sound(g);
            if (g.shagi == 10)
                g.shagi = 0;
            g.player_function = kIdle;
        }
        if (g.player_function == kStepLeft) {
            g.shagi -= 1;
            g.block_right2 = 0;
            g.player_sprite = 17 - g.shagi;
            g.xpos -= 8;
            if (g.shagi == -2 || g.shagi == -7)
                step_sound(g);
            if (g.shagi == -10)
                g.shagi = 0;
            g.player_function = kIdle;
        }

        // 9, then 8. The landing of a touchdown runs in the next hero step, after that step's
        // input, so a key held in the frame after touchdown replaces it (no landing picture or
        // sound, wall flags kept).
        if (g.player_function == kLanding) {
            if (g.playerRazworot == kFacingLeft) {
                g.player_sprite = 6;
                g.xpos_prijok = -1;
                g.xpos_prijok2 = -1;
            }
            if (g.playerRazworot == kFacingRight) {
                g.player_sprite = 7;
                g.xpos_prijok = 1;
                g.xpos_prijok2 = 1;
            }
            if (g.death == 0)
                play_sound(g, 5);
            g.player_function = kIdle;
            g.block_left = 0;
            g.block_right = 0;
            g.block_left2 = 0;
            g.block_right2 = 0;
            g.shagi = 0;
        }
        if (g.player_function == kInAir) {
            g.pr_time += 1;
            if (g.stop_prijok == 1) {
                g.pr_time = 0;
                g.ypos_sin2 = 0;
                g.player_function = kLanding;
                g.xpos_prijok2 = 0;
                g.block = 0;
            }
        }

        // 10. Teleport sequence.
        if (g.player_function == kTeleport)
            return teleport_frame(g);
        return HeroStep::Continue;
    }

    void snap_x_to_grid(Game& g)
    {
        // Cell n's band lies strictly between its origin less 24 and the next origin less 24.
        for (int n = 0; n <= 12; ++n) {
            if (g.xpos > g.a[n + 1] - 24 && g.xpos < g.a[n + 2] - 24)
                g.xpos = 48 * n;
        }
    }

    HeroStep teleport_frame(Game& g)
    {
        g.tele_sprite += 1;
        g.block_teleport = 1;
        g.weapon_block = 1;
        g.stop_prijok = 1;
        const int32_t t = g.tele_sprite;
        const bool right = g.playerRazworot == kFacingRight;
        const bool left = g.playerRazworot == kFacingLeft;

        if (t == 1) {
            play_sound(g, 3);
            if (right)
                g.player_sprite = 2;
            if (left)
                g.player_sprite = 4;
        }
        if (t == 2)
            g.player_sprite = 3;
        if (t >= 3 && t <= 8)
            g.player_sprite = 33 - (t - 3); // vanishing: 33 down to 28
        if (t == 8)
            g.save2 = 1;
        if (t == 9)
            g.player_sprite = 34;
        if (t == 16) {
            if (g.level_y != g.tabt_y1 && g.respaun == 0) {
                g.new_xy = 1;
                g.new_xy2 = 1;
                g.Load = 1;
            }
            g.level_y = g.tabt_y1;
            g.ypos = -10000;
            if (g.shadow1 > 0) { // the dark room goes black while the hero is away
                pl::SetScale(5.0f, 5.0f);
                pl::DrawImage(g.ten10, -110.0f, -110.0f);
                pl::SetScale(g.zoom, g.zoom2);
            }
            if (g.respaun == 1) {
                g.level_x = g.old_level_X;
                g.level_y = g.old_level_Y;
                g.xpos = g.oldX;
                g.ypos = g.oldY;
                g.respaun = 2;
                play_sound(g, 6);
            }
        }
        if (t == 17) {
            if (g.end_level == 1)
                return level_exit(g);
            if (g.respaun == 0)
                g.ypos = g.tabt_y2 + 12;
            if (g.respaun == 2)
                g.respaun = 0;
            snap_x_to_grid(g);
        }
        if (t >= 25 && t <= 30)
            g.player_sprite = 28 + (t - 25); // reappearing: 28 up to 33
        if (t == 31)
            g.player_sprite = 3;
        if (t == 32) {
            if (right) {
                g.player_sprite = 2;
                g.xpos_prijok = 1;
            }
            if (left) {
                g.player_sprite = 4;
                g.xpos_prijok = -1;
            }
        }
        if (t == 33) {
            g.player_function = kIdle;
            g.tele_sprite = 0;
            g.block_teleport = 0;
            g.weapon_block = 0;
            g.block_right = 0;
            g.block_left = 0;
            g.block = 0;
        }
        return HeroStep::Continue;
    }

    HeroStep level_exit(Game& g)
    {
        if (g.l == 0 && g.level_x == 0 && g.level_y == 1) {
            g.l = 7;
        } else if (g.l == 12 || g.l == 7) {
            return HeroStep::Ending; // the last level of an episode
        } else if (g.l == 18) {
            g.l = 0;
        } else {
            g.l += 1;
        }
        g.end_level = 0;
        g.zatichka = 1;
        g.zatichka_2 = 1;
        return HeroStep::NextLevel;
    }

} // namespace hero

HeroStep hero_step(Game& g)
{
    const HeroStep control = hero::hero_control(g);
    if (control != HeroStep::Continue)
        return control; // the level exit leaves the frame here
    if (g.death == g.playerD + 1 && hero::death_sequence(g))
        return HeroStep::Respawn; // the respawn frame ends here: no explosions, no drawing
    hero::explosion_step(g);
    return HeroStep::Continue;
}

void hero_picture(Game& g) { hero::draw_hero(g); }

} // namespace game
