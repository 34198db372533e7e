// The system and option keys of play: full screen, the text overlay and developer switches,
// F2 save and its flash, the in-game editor, joystick, sound, screen mode and speed, with the
// status icons that show a new setting for 32 frames.
#include "game/base/keys.h"
#include "game/base/notice.h"
#include "game/shell/options.h"
#include "game/shell/saved_game.h"
#include "game/shell/shell_steps.h"
#include "game/state/game.h"

namespace game {

namespace {
    // Status icons: frames of the plane-4 strip on the top row of cells.
    constexpr int kJoystickOnIcon = 61, kJoystickOffIcon = 59;
    constexpr int kSoundOffIcon = 60, kSoundOnIcon = 62;
    constexpr int kScreenModeIcon = 50; // + mode

    void save_flash(Game& g)
    {
        if (g.save_key != 1)
            return;
        g.save_image += 1;
        const int f = g.save_image;
        if ((f >= 5 && f <= 8) || (f >= 13 && f <= 16) || (f >= 21 && f <= 24) || (f >= 29 && f <= 32))
            pl::DrawImage(g.load2, 4, 4);
        if (f == 37) {
            g.save_image = 0;
            g.save_key = 0;
        }
    }

    // A two-way option key: a press flips the option between 0 and 1, and the icon of its new
    // value shows in the top row at column `column` for 32 frames, counted in `shown` (down from
    // 33 after a change to 0, up from -33 after a change to 1; 0 means "just pressed").
    void on_off_key(Game& g, int key, int32_t& option, int32_t& shown, int column, int icon_0, int icon_1)
    {
        if (keys::once(key)) {
            option += 1;
            shown = 0;
            if (option > 1)
                option = 0;
        }
        const float x = static_cast<float>(g.a[static_cast<size_t>(column)]);
        const float y = static_cast<float>(g.b[1]);
        if (option == 0 && shown == 0) {
            shown = 33;
        } else if (shown > 1) {
            shown -= 1;
            pl::DrawImage(g.tab5, x, y, icon_0);
        }
        if (option == 1 && shown == 0) {
            shown = -33;
        } else if (shown < -1) {
            shown += 1;
            pl::DrawImage(g.tab5, x, y, icon_1);
        }
    }

    void joystick_key(Game& g) { on_off_key(g, keys::F7, g.joy, g.joy2, 2, kJoystickOnIcon, kJoystickOffIcon); }

    // No music runs in play, so nothing is stopped or started here.
    void sound_key(Game& g) { on_off_key(g, keys::F8, g.sound, g.soundd, 3, kSoundOffIcon, kSoundOnIcon); }

    void screen_mode_key(Game& g)
    {
        if (keys::once(keys::F9)) {
            g.screen += 1;
            g.screenn = 0;
            if (g.screen > 8)
                g.screen = 0;
        }
        for (int m = 0; m < kScreenModes; ++m) {
            if (g.screen == m && g.screenn == 0) {
                g.screenn = 33;
            } else if (g.screenn > 1 && g.screen == m) {
                g.screenn -= 1;
                pl::DrawImage(g.tab5, static_cast<float>(g.a[4]), static_cast<float>(g.b[1]), kScreenModeIcon + m);
            }
        }
    }

    void speed_keys(Game& g)
    {
        if (keys::once(keys::F10)) {
            g.delay2 = 0;
            g.Delay1 = 0;
        }
        if (keys::once(keys::F11)) {
            g.delay2 += 1;
            if (g.delay2 >= 0 && g.delay2 <= 8) {
                g.Delay1 = 10 * g.delay2;
            } else if (g.delay2 == 9) {
                // The slowest step; the next F11 starts again from no sleep at all.
                g.Delay1 = 90;
                g.delay2 = -1;
            }
        }
    }
}

void ingame_keys(Game& g)
{
    // Enter is read only while Right Alt is held, so a lone Enter press stays pending.
    if (keys::held(keys::RightAlt) && keys::any(keys::Enter))
        g.full_screen += 1;
    switch_display(g, DisplayScale::Both);

    if (keys::held(keys::LeftShift) && keys::once(keys::F1))
        g.text += 1;
    if (keys::held(keys::LeftShift) && keys::held(keys::LeftCtrl) && keys::once(keys::Digit0 + 1)) {
        g.knopki += 1;
        if (g.knopki > 1)
            g.knopki = 0;
    }
    if (keys::once(keys::F2))
        save_game(g);
    save_flash(g);
    draw_notice(g);
    if (keys::held(keys::LeftShift) && keys::once(keys::F4)) {
        g.editor = 1;
        g.new_xy = 1;
    }
    if (g.knopki == 1 && keys::once(keys::F5)) {
        g.wait += 1;
        if (g.wait > 1)
            g.wait = 0;
    }
    if (g.knopki == 1 && keys::once(keys::F6))
        g.wait = 0;
    joystick_key(g);
    sound_key(g);
    screen_mode_key(g);
    apply_screen_mode(g);
    speed_keys(g);
}

} // namespace game
