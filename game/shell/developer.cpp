// Developer keys: switches that let a developer bend the game while it runs (hero off,
// immortal, level change, transitions, trail mode, grey plane 1, darkness, kill), the free
// scale of screen mode 7, and the text overlay of state values.
#include "game/base/keys.h"
#include "game/shell/shell_steps.h"
#include "game/state/game.h"

#include <cstdio>
#include <string>

namespace game {

namespace {
    // Steps the switch 0 to 1 and 1 back to 0; any other value, such as 5 or -1, becomes 0 on the
    // next press.
    void toggle(int32_t& flag)
    {
        flag += 1;
        if (flag > 1)
            flag = 0;
    }

    // The room at the same coordinates in another level, without a level start.
    void reload_room(Game& g)
    {
        // Only raises the request flags. Nothing is loaded here, and the hero's coordinates are
        // left as they are.
        g.new_xy = 1;
        g.new_xy2 = 1;
        g.Load = 1;
    }

    // Floats keep nine significant digits, trailing zeros included.
    std::string float_text(float value)
    {
        char text[32];
        // The # flag keeps the point and the trailing zeros, so 1.0f prints as "1.00000000". Nine
        // significant digits with a sign and an exponent fit well within 32 bytes.
        std::snprintf(text, sizeof text, "%#.9g", static_cast<double>(value));
        return text;
    }
}

void developer_keys(Game& g)
{
    if (keys::once(keys::Plus)) {
        // The level number has no bound and can go below zero.
        g.l += 1;
        reload_room(g);
    }
    if (keys::once(keys::Minus)) {
        g.l -= 1;
        reload_room(g);
    }
    if (keys::once(keys::Digit0))
        toggle(g.indicator);
    if (keys::once(keys::Digit0 + 9))
        toggle(g.scroll);
    if (keys::once(keys::Digit0 + 8))
        toggle(g.snow);
    // Cycles through four values: 3 goes to 4, which wraps to 0.
    if (keys::once(keys::Digit0 + 6)) {
        g.shadow1 += 1;
        if (g.shadow1 > 3)
            g.shadow1 = 0;
    }
    if (keys::once(keys::I))
        toggle(g.alpha2);
    if (keys::once(keys::LeftCtrl))
        toggle(g.player);
    if (keys::once(keys::LeftAlt))
        toggle(g.playerD);
    if (keys::once(keys::Digit0 + 2))
        toggle(g.shleif);
    // The count only goes up. Only the press that brings it to exactly 1 greys the pictures, and
    // turn_plane1_grey then sets it to 2, so later presses (3, 4, …) do nothing visible.
    if (keys::once(keys::Digit0 + 5)) {
        g.blackandwhite += 1;
        if (g.blackandwhite == 1)
            turn_plane1_grey(g);
    }
}

void turn_plane1_grey(Game& g)
{
    // Each of the 384 frames of g.tab is locked, rewritten pixel by pixel and unlocked before the
    // next one.
    for (int f = 0; f < 384; ++f) {
        const pl::Pixmap frame = pl::LockImage(g.tab, f);
        const int w = pl::PixmapWidth(frame), h = pl::PixmapHeight(frame);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t argb = pl::ReadPixel(frame, x, y);
                const int r = static_cast<int>((argb >> 16) & 0xFF);
                const int gr = static_cast<int>((argb >> 8) & 0xFF);
                const int b = static_cast<int>(argb & 0xFF);
                // Exact magenta (255, 0, 255) is the mask colour, tested on the colour bytes
                // alone.
                if (r == 255 && gr == 0 && b == 255) {
                    // The mask colour becomes fully transparent white.
                    pl::WritePixel(frame, x, y, 0x00FFFFFFu);
                    continue;
                }
                // Weighted sum of the channels, truncated toward zero. Pure red 255 gives 54.213,
                // which becomes 54. White stays at about 255.
                const float luma = 0.2126f * static_cast<float>(r) + 0.7152f * static_cast<float>(gr)
                    + 0.0722f * static_cast<float>(b);
                const uint32_t grey = static_cast<uint32_t>(static_cast<int>(luma));
                // Alpha is forced to opaque and the grey is written to all three channels.
                pl::WritePixel(frame, x, y, 0xFF000000u | (grey << 16) | (grey << 8) | grey);
            }
        }
        pl::UnlockImage(g.tab, f);
    }
    // Pictures loaded from now on (the in-game editor's plane-4 strips) take black as the mask.
    pl::SetMaskColor(0, 0, 0);
    // State 2 marks the conversion as done, so the 0x5 key cannot repeat it.
    g.blackandwhite = 2;
}

void free_scale_keys(Game& g)
{
    // Only mode 7 has no fixed pair in the screen-mode table, so apply_screen_mode leaves zoom and
    // zoom2 alone there.
    if (g.screen != 7)
        return;
    // V and B are read independently and cancel when both are held. Of M and N, M wins. There are
    // no limits, so a scale can reach zero or go negative.
    if (keys::held(keys::V))
        g.zoom += 0.01f;
    if (keys::held(keys::B))
        g.zoom -= 0.01f;
    if (keys::held(keys::M))
        g.zoom2 += 0.01f;
    else if (keys::held(keys::N))
        g.zoom2 -= 0.01f;
}

void text_overlay(Game& g)
{
    // Shift+F1 counts g.text up. The overlay shows at 0, hides at 1, and the value 2 is folded
    // back to 0 here.
    if (g.text == 2)
        g.text = 0;
    if (g.text != 0)
        return;
    // Text is drawn unscaled. The play scale is restored at the end of the function.
    pl::SetScale(1, 1);
    // The screen's slide offset; subtracting it keeps items at the same place on the screen.
    const float dx = static_cast<float>(g.ikranx), dy = static_cast<float>(g.ikrany);
    // Items that keep their place on the screen while a slide shifts the drawing origin.
    auto at = [&](const std::string& s, float x, float y) { pl::DrawText(s, x - dx, y - dy); };
    auto num = [&](int32_t v, float x, float y) { at(std::to_string(v), x, y); };
    auto real = [&](float v, float x, float y) { at(float_text(v), x, y); };
    // Items at fixed positions (x or y not adjusted for the slide).
    auto num_fixed_y = [&](int32_t v, float x, float y) { pl::DrawText(std::to_string(v), x - dx, y); };
    auto num_fixed = [&](int32_t v, float x, float y) { pl::DrawText(std::to_string(v), x, y); };

    at("level_X", 0, 0);
    num(g.level_x, 55, 0);
    num(g.old_level_X, 65, 0);
    at("shagi", 200, 0);
    num(g.shagi, 240, 0);
    num(g.xpos_prijok, 300, 0);
    at("weapon", 500, 0);
    num(g.weapon, 560, 0);
    num(g.xpos, 600, 0);

    at("level_Y", 0, 10);
    num(g.level_y, 55, 10);
    num(g.old_level_Y, 65, 10);
    num(g.weapon_energy, 560, 10);
    num(g.ypos, 600, 10);

    pl::DrawText("level", 0 - dx, 20);
    num_fixed_y(g.l, 55, 20);

    num(g.player_sprite, 10, 40);
    at("razworot_sprite", 20, 40);
    num(g.razworot_time, 10, 50);
    at("razworot_time", 20, 50);
    num(g.playerRazworot, 10, 60);
    at("playerRazworot", 20, 60);
    num(g.player_function, 10, 70);
    at("player_function", 20, 70);
    num(g.power, 530, 70);
    num(g.pr_time, 100, 100);
    num(g.stop_prijok, 100, 140);
    num(g.cells[1].px_go, 20, 180);
    num(g.cells[14].px_go, 20, 190);
    num(g.player_sdwig, 600, 230);
    num(g.block_left2, 0, 260);
    num(g.block_right2, 10, 260);
    num(g.block_left, 0, 280);
    num(g.block_right, 10, 280);
    num(g.cells[68].f3_time, 300, 300);
    num(g.ttime, 300, 310);
    num(g.time, 300, 320);
    real(g.zoom, 10, 350);
    real(g.zoom2, 10, 360);
    real(g.alpha1, 150, 380);
    num(g.Delay1, 1, 384);
    if (g.scroll == 1)
        at("Scrollin mode on", 250, 444);
    at(pl::CurrentTime(), 400, 462);
    at(pl::CurrentDate(), 500, 462);

    // Pula and weapon slots run from 1 to 5, and index 0 is never shown. Slot k is drawn at y =
    // (k-1)*10, so slot 3 lands at y 20.
    for (int k = 1; k <= 5; ++k) {
        const float y = static_cast<float>((k - 1) * 10);
        const auto slot = static_cast<size_t>(k);
        num_fixed(g.weapon_go[slot], 400, y);
        num_fixed(g.weapon_pula[2][slot], 420, y);
        num_fixed(g.pula[slot].go, 440, y);
        num_fixed(g.pula[slot].frame, 460, y);
    }
    num_fixed(g.level_x_min, 350, 200);
    num_fixed(g.level_y_min, 350, 210);
    num_fixed(g.level_x_max, 370, 200);
    num_fixed(g.level_y_max, 370, 210);

    pl::SetScale(g.zoom, g.zoom2);
}

void developer_kill_key(Game& g)
{
    // Only works while the developer switch knopki is on. The frame loop calls this after the text
    // overlay.
    if (g.knopki == 1 && keys::once(keys::RightShift))
        g.death = 1;
}

} // namespace game
