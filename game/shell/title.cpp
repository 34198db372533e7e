// The title screen: three menu pages over the title pictures with a pulsing highlight, the
// title music, the options, the quit prompt, F3 for the saved game and the number keys that
// start a level directly.
#include "game/base/kept_picture.h"
#include "game/base/keys.h"
#include "game/base/notice.h"
#include "game/shell/options.h"
#include "game/shell/prompt.h"
#include "game/shell/saved_game.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace game {

namespace {
    enum Page { MainPage = 0, OptionsPage = 1, MorePage = 2 };

    constexpr std::array<int, 3> kItems { 5, 6, 3 }; // items on each page

    struct Colour {
        int r, g, b;
    };
    constexpr Colour kShadow { 35, 35, 35 };
    constexpr Colour kLabel { 0, 102, 204 };

    int item_y(int item) { return 220 + 40 * item; }

    // A label (and its value) drawn as a shadow and then the text; a few shadows sit one pixel
    // closer on the left.
    void draw_item(int item, const std::string& label, bool narrowShadow, const std::string& value = {}, int valueX = 0)
    {
        const int y = item_y(item);
        const int dx = narrowShadow ? 2 : 3;
        pl::SetColor(kShadow.r, kShadow.g, kShadow.b);
        pl::DrawText(label, static_cast<float>(120 + dx), static_cast<float>(y + 3));
        if (!value.empty())
            pl::DrawText(value, static_cast<float>(valueX + dx), static_cast<float>(y + 3));
        pl::SetColor(kLabel.r, kLabel.g, kLabel.b);
        pl::DrawText(label, 120, static_cast<float>(y));
        if (!value.empty())
            pl::DrawText(value, static_cast<float>(valueX), static_cast<float>(y));
    }

    std::string on_off(bool on) { return on ? "On" : "Off"; }

    // The label of each item, for the highlight drawn over the selected one.
    std::string label_of(int page, int item)
    {
        static const std::array<std::array<const char*, 6>, 3> labels { {
            { "New Episode Tilbrook", "Episode Vornell", "Options", "More", "Exit", "" },
            { "Full screen", "Sound", "Joystic", "Screen diagonal", "Speed", "Done" },
            { "Dissolved screen", "Sync", "Done", "", "", "" },
        } };
        if (page < 0 || page > 2 || item < 0 || item >= kItems[static_cast<size_t>(page)])
            return {};
        return labels[static_cast<size_t>(page)][static_cast<size_t>(item)];
    }

    // The items of the page with their values, each as its shadow and then its text.
    void draw_items(Game& g)
    {
        switch (g.options) {
        case MainPage:
            draw_item(0, "New Episode Tilbrook", true);
            draw_item(1, "Episode Vornell", false);
            draw_item(2, "Options", false);
            draw_item(3, "More", false);
            draw_item(4, "Exit", false);
            break;
        case OptionsPage:
            if (g.full_screen == 2 || g.full_screen == 0)
                draw_item(0, "Full screen", false, on_off(g.full_screen == 2), 480);
            else
                draw_item(0, "Full screen", false);
            if (g.sound == 1 || g.sound == 0)
                draw_item(1, "Sound", true, on_off(g.sound == 1), 480);
            else
                draw_item(1, "Sound", true);
            if (g.joy == 0 || g.joy == 1)
                draw_item(2, "Joystic", false, on_off(g.joy == 0), 480);
            else
                draw_item(2, "Joystic", false);
            draw_item(3, "Screen diagonal", false, std::to_string(g.screen), 520);
            draw_item(4, "Speed", false, std::to_string(9 - g.delay2), 520);
            draw_item(5, "Done", false);
            break;
        case MorePage:
            if (g.alpha2 == 1 || g.alpha2 == 0)
                draw_item(0, "Dissolved screen", false, on_off(g.alpha2 == 1), 540);
            else
                draw_item(0, "Dissolved screen", false);
            draw_item(1, "Sync", true, std::to_string(g.sync), 540);
            draw_item(2, "Done", false);
            break;
        default:
            return;
        }
    }

    // The selected item glows in the pulse colour.
    void draw_highlight(Game& g)
    {
        const std::string label = label_of(g.options, g.intro_y);
        if (label.empty())
            return;
        const int p = static_cast<int>(g.intro_time2b);
        pl::SetColor(std::min(4 * p, 255), std::min(102 + 4 * p, 255), std::min(204 + 4 * p, 255));
        pl::DrawText(label, 120, static_cast<float>(item_y(g.intro_y)));
    }

    void move_selection(Game& g)
    {
        if (g.options < 0 || g.options > 2)
            return;
        const int last = kItems[static_cast<size_t>(g.options)] - 1;
        if (keys::any(keys::Up)) {
            g.intro_y -= 1;
            if (g.intro_y < 0)
                g.intro_y = last;
        }
        if (keys::any(keys::Down)) {
            g.intro_y += 1;
            if (g.intro_y > last)
                g.intro_y = 0;
        }
    }

    // A new game from the title: the level's start point, then the loading screen.
    void new_game(Game& g, int level)
    {
        g.load_time = static_cast<int>(pl::Rnd(0, 50));
        g.go = 1;
        // Every room-state family starts afresh, so a new game never finds the rooms an
        // earlier game of this run left behind.
        g.zatichka = 1;
        g.zatichka_2 = 1;
        g.chip = 0;
        g.indicator_chip_time = 0;
        if (g.sound == 1)
            pl::StopChannel(g.channel2);
        g.l = level;
        start_point(g);
    }

    enum class Choice { Stay, NewGame };

    Choice choose(Game& g)
    {
        switch (g.options) {
        case MainPage:
            switch (g.intro_y) {
            case 0:
                new_game(g, 14);
                return Choice::NewGame;
            case 1:
                new_game(g, 8);
                return Choice::NewGame;
            case 2:
                g.options = OptionsPage;
                g.intro_y = 0;
                break;
            case 3:
                g.options = MorePage;
                g.intro_y = 0;
                break;
            case 4:
                pl::End(0);
            }
            break;
        case OptionsPage:
            switch (g.intro_y) {
            case 0:
                g.full_screen += 1;
                switch_display(g, DisplayScale::WindowOnly);
                break;
            case 1:
                g.sound += 1;
                g.soundd = 0;
                if (g.sound > 1) {
                    g.sound = 0;
                    pl::StopChannel(g.channel2);
                } else if (g.sound == 1) {
                    g.channel2 = pl::PlaySound(g.sounds[4]);
                }
                break;
            case 2:
                g.joy += 1;
                g.joy2 = 0;
                if (g.joy > 1)
                    g.joy = 0;
                break;
            case 3:
                g.screen += 1;
                g.screenn = 0;
                if (g.screen > 8)
                    g.screen = 0;
                // The screen-mode icon then shows in the first frames of play.
                g.screenn = 33;
                apply_screen_mode(g);
                break;
            case 4:
                step_title_speed(g);
                break;
            case 5:
                g.options = MainPage;
                g.intro_y = 0;
                break;
            }
            break;
        case MorePage:
            switch (g.intro_y) {
            case 0:
                g.alpha2 += 1;
                if (g.alpha2 > 1)
                    g.alpha2 = 0;
                break;
            case 1:
                g.sync += 1;
                if (g.sync > 1)
                    g.sync = -1;
                break;
            case 2:
                g.options = MainPage;
                g.intro_y = 0;
                break;
            }
            break;
        }
        return Choice::Stay;
    }

    // The title pictures and the page's items (everything but the pulsing highlight) are drawn
    // the same way every pass onto a cleared back buffer: they are drawn once, kept, and copied
    // back while what they show stays the same.
    KeptPicture backdrop;

    // The title pictures and the page's items, everything of a pass but the highlight.
    // `clearDue`: the back buffer still holds the last pass, due a clear that a copy of the kept
    // picture (which covers it all) makes unneeded.
    void draw_pictures_and_items(Game& g, bool clearDue)
    {
        const pl::Image picture = g.intro_time < 451 ? g.quorvin : g.quorvin2;
        std::vector<int32_t>& v = backdrop.describe(g);
        for (int32_t i :
            { picture, g.quorvin4, g.options, g.full_screen, g.sound, g.joy, g.screen, g.delay2, g.alpha2, g.sync })
            v.push_back(i);
        if (clearDue && backdrop.show())
            return;
        if (clearDue)
            pl::Cls();
        // quorvin until pass 450, then quorvin2; quorvin4 over either.
        pl::DrawImage(picture, 0, -48 * g.zoom2);
        pl::DrawImage(g.quorvin4, 0, -48 * g.zoom2);
        pl::SetScale(g.zoom * 3, g.zoom2 * 3);
        draw_items(g);
        // Only a picture drawn onto a cleared back buffer stands for these values alone.
        if (clearDue)
            backdrop.keep();
        else
            backdrop.forget();
    }

    // Number keys 1 to 9 and 0 start these levels.
    constexpr std::array<int, 10> kLevelKeys { 8, 9, 10, 11, 12, 15, 16, 17, 18, 0 };
}

Screen title_screen(Game& g)
{
    if (g.sound == 1)
        g.channel2 = pl::PlaySound(g.sounds[4]);
    bool clearDue = false; // the clear that ends a pass, left to the next one
    for (;;) {
        g.intro_time += 1;

        // The highlight pulses 1 .. 14, 14 .. 1, 0 and round again.
        if (g.intro_time2 == 0) {
            g.intro_time2b += 1.0f;
            if (g.intro_time2b >= 15.0f)
                g.intro_time2 = 1;
        }
        if (g.intro_time2 == 1) {
            g.intro_time2b -= 1.0f;
            if (g.intro_time2b <= 0.0f)
                g.intro_time2 = 0;
        }

        draw_pictures_and_items(g, clearDue);
        clearDue = false;
        if (g.intro_time > 1000)
            g.intro_time = 0;
        draw_highlight(g);
        move_selection(g);
        pl::SetScale(g.zoom, g.zoom2);
        pl::SetColor(255, 255, 255);

        // Space is read first: a Space press leaves a pending Enter press for the next pass.
        if (keys::once(keys::Space) || keys::once(keys::Enter)) {
            if (choose(g) == Choice::NewGame)
                return Screen::Loading;
        }
        if (keys::any(keys::Escape))
            g.quit2 = 1;
        if (keys::held(keys::RightAlt) && keys::once(keys::Enter)) {
            g.full_screen += 1;
            switch_display(g, DisplayScale::Both);
        }
        if (keys::once(keys::F12))
            g.quit2 = 1;
        title_quit_prompt(g, PromptOf::Title);

        if (keys::once(keys::F3) && restore_saved_game(g))
            return Screen::Loading;

        for (int n = 1; n <= 10; ++n) {
            if (keys::once(keys::Digit0 + n % 10)) {
                new_game(g, kLevelKeys[static_cast<size_t>(n - 1)]);
                return Screen::Loading;
            }
        }

        draw_notice(g); // over the kept picture, never part of it
        present(g.sync);
        pl::Delay(g.Delay1 - g.Delay1 / 2);
        clearDue = true; // cleared by the next pass, unless its copy covers it
    }
}

} // namespace game
