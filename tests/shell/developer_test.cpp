// Developer keys: the switch that turns them on, the switches they toggle, the level keys, the
// kill key, the grey plane 1 and the text overlay.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "game/shell/shell_steps.h"
#include "platform/platform.h"

using namespace shell_test;
namespace keys = game::keys;

namespace {
// Each test starts from a started-up game; zatichka and Load are zeroed after start_up, so the
// zeros replace whatever start_up put in the two fields.
class DeveloperTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
        g().zatichka = 0;
        g().Load = 0;
    }
    // Runs the game loop for the given number of frames. Each call to game::play takes the steps
    // of the fixture's step log.
    void play(int frames)
    {
        run_frames([&] { game::play(g(), step_log().steps()); }, frames);
    }
    // Holds Left Shift and Left Ctrl for one frame while 1 is pressed, plays two frames and
    // requires the switch to be on. It then undoes the switch's side effects, so the tests start
    // with the hero on.
    void turn_developer_keys_on()
    {
        hold(1, keys::LeftShift, 1);
        hold(1, keys::LeftCtrl, 1);
        press(1, keys::Digit0 + 1);
        play(2);
        ASSERT_EQ(g().knopki, 1);
        // Takes the Left Ctrl hit still pending, so no later frame reads it and toggles the hero
        // once more.
        pl::KeyHit(keys::LeftCtrl);
        // The switch's own Left Ctrl press toggles the hero off in its frame, as
        // KeysPressedWhileOffActWhenTheSwitchComesOn checks; this puts him back.
        g().player = 0;
    }
};
}

// Two passes over one table, on the same game. With the keys off, each key must leave its field as
// it was. With them on, each press must step the field through after_presses, and the values carry
// from one case into the next.
TEST_F(DeveloperTest, SwitchesToggleOnlyWhileTheDeveloperKeysAreOn)
{
    struct Case {
        const char* name;
        int key;
        // A reference to the field the key changes, so one row both reads it before the press and
        // checks it after.
        std::function<int32_t&(game::Game&)> flag;
        // For darkness, starting from 0, four presses give 1, 2, 3 and then 0 again.
        std::vector<int> after_presses; // value after each press
    };
    const Case cases[] = {
        { "0 heads-up display", keys::Digit0, [](game::Game& s) -> int32_t& { return s.indicator; }, { 0, 1 } },
        { "9 slide transitions", keys::Digit0 + 9, [](game::Game& s) -> int32_t& { return s.scroll; }, { 1, 0 } },
        { "8 snow", keys::Digit0 + 8, [](game::Game& s) -> int32_t& { return s.snow; }, { 1, 0 } },
        { "6 darkness", keys::Digit0 + 6, [](game::Game& s) -> int32_t& { return s.shadow1; }, { 1, 2, 3, 0 } },
        { "I dissolve", keys::I, [](game::Game& s) -> int32_t& { return s.alpha2; }, { 1, 0 } },
        { "Left Ctrl hero off", keys::LeftCtrl, [](game::Game& s) -> int32_t& { return s.player; }, { 1, 0 } },
        { "Left Alt immortal", keys::LeftAlt, [](game::Game& s) -> int32_t& { return s.playerD; }, { 1, 0 } },
        { "2 trail mode", keys::Digit0 + 2, [](game::Game& s) -> int32_t& { return s.shleif; }, { 1, 0 } },
        { "Right Shift kills", keys::RightShift, [](game::Game& s) -> int32_t& { return s.death; }, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = c.flag(g());
        press(1, c.key);
        play(2);
        EXPECT_EQ(c.flag(g()), before) << "off: the key does nothing";
        // Without this, the pending press would act once the switch comes on, as the next test
        // shows, and the second pass would start one press ahead.
        pl::KeyHit(c.key); // drop the press left pending
    }
    turn_developer_keys_on();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each press gets two frames before its field is read.
        for (int expected : c.after_presses) {
            press(1, c.key);
            play(2);
            EXPECT_EQ(c.flag(g()), expected);
        }
    }
}

// A key pressed while the developer keys are off stays pending and acts in the frame the switch
// comes on.
TEST_F(DeveloperTest, KeysPressedWhileOffActWhenTheSwitchComesOn)
{
    press(1, keys::Digit0 + 9);
    play(3);
    EXPECT_EQ(g().scroll, 0);
    // The Left Ctrl press of the switch itself toggles the hero off in the same frame.
    hold(1, keys::LeftShift, 1);
    hold(1, keys::LeftCtrl, 1);
    press(1, keys::Digit0 + 1);
    play(2);
    EXPECT_EQ(g().knopki, 1);
    EXPECT_EQ(g().scroll, 1);
    // The player is 1 here, which is why turn_developer_keys_on sets it back to 0.
    EXPECT_EQ(g().player, 1);
    // The same combination turns them off again.
    hold(1, keys::LeftShift, 1);
    hold(1, keys::LeftCtrl, 1);
    press(1, keys::Digit0 + 1);
    play(2);
    EXPECT_EQ(g().knopki, 0);
}

// Plus goes up one level and Minus down one: from 5 to 6, then 5, then 4. Each press must set
// new_xy, new_xy2 and Load to 1, while old_level_X and chip stay as set.
TEST_F(DeveloperTest, PlusAndMinusLoadTheSameRoomOfAnotherLevel)
{
    turn_developer_keys_on();
    g().l = 5;
    g().old_level_X = 3;
    g().chip = 2;
    for (auto [key, level] :
        { std::pair { keys::Plus, 6 }, std::pair { keys::Minus, 5 }, std::pair { keys::Minus, 4 } }) {
        // Zeroed before every press, so each press must set all three again rather than pass on
        // the previous press's values.
        g().new_xy = g().new_xy2 = g().Load = 0;
        press(1, key);
        play(2);
        EXPECT_EQ(g().l, level);
        EXPECT_EQ(g().new_xy, 1);
        EXPECT_EQ(g().new_xy2, 1);
        EXPECT_EQ(g().Load, 1);
    }
    EXPECT_EQ(g().old_level_X, 3) << "no level start";
    EXPECT_EQ(g().chip, 2);
}

// Pixels are written into frames of s.tab before the key. Frame 0 gets the mask colour, a colour
// and white; frame 383 is the last one converted and 384 the first left in colour.
TEST_F(DeveloperTest, KeyFiveTurnsPlaneOneGreyOncePerRun)
{
    auto& s = g();
    // The pixmap is read back after the key, so the conversion done by the game shows in the later
    // ReadPixel calls.
    const pl::Pixmap first = pl::LockImage(s.tab, 0);
    pl::WritePixel(first, 0, 0, 0xFFFF00FFu); // the mask colour
    pl::WritePixel(first, 1, 0, 0xFF0A6E1Eu); // r 10, g 110, b 30
    pl::WritePixel(first, 2, 0, 0xFFFFFFFFu);
    const pl::Pixmap last_grey = pl::LockImage(s.tab, 383);
    pl::WritePixel(last_grey, 5, 5, 0xFF804020u);
    const pl::Pixmap coloured = pl::LockImage(s.tab, 384);
    pl::WritePixel(coloured, 3, 3, 0xFF804020u);

    turn_developer_keys_on();
    press(1, keys::Digit0 + 5);
    play(2);
    EXPECT_EQ(s.blackandwhite, 2);
    EXPECT_EQ(pl::ReadPixel(first, 0, 0), 0x00FFFFFFu) << "magenta becomes transparent white";
    // 0.2126 * 10 + 0.7152 * 110 + 0.0722 * 30 = 82.95, truncated
    EXPECT_EQ(pl::ReadPixel(first, 1, 0), 0xFF525252u);
    EXPECT_EQ(pl::ReadPixel(first, 2, 0), 0xFFFFFFFFu);
    // 0.2126 * 128 + 0.7152 * 64 + 0.0722 * 32 = 75.29
    EXPECT_EQ(pl::ReadPixel(last_grey, 5, 5), 0xFF4B4B4Bu);
    EXPECT_EQ(pl::ReadPixel(coloured, 3, 3), 0xFF804020u) << "frames from 384 on keep their colours";

    // Puts the colour back so that a second conversion would show. The key still counts
    // blackandwhite up to 3, but the pixel stays.
    pl::WritePixel(first, 1, 0, 0xFF0A6E1Eu);
    press(1, keys::Digit0 + 5);
    play(2);
    EXPECT_EQ(s.blackandwhite, 3);
    EXPECT_EQ(pl::ReadPixel(first, 1, 0), 0xFF0A6E1Eu) << "the conversion never repeats";
}

// Most overlay texts are expected at their position less ikranx and ikrany (100 and 20). The level
// value keeps y 20, and the first shot slot's count stays at 440, 0.
TEST_F(DeveloperTest, TheTextOverlayShowsStateValuesWhileTextIsZero)
{
    auto& s = g();
    s.ikranx = 100;
    s.ikrany = 20;
    s.level_x = 7;
    s.l = 12;
    s.pula[1].go = 4;
    s.scroll = 1;
    hold(1, keys::LeftShift, 1);
    press(1, keys::F1);
    play(1);
    // Recording starts after the Shift+F1 frame, so draws holds the next frame alone.
    pl::test::RecordDraws(true);
    play(1);
    EXPECT_EQ(s.text, 0);
    std::vector<pl::test::DrawCall> draws = pl::test::Draws();
    auto at = [&](const std::string& text, float x, float y) -> const pl::test::DrawCall* {
        for (const auto& d : draws)
            if (d.kind == pl::test::DrawCall::Text && d.text == text && d.x == x && d.y == y)
                return &d;
        return nullptr;
    };
    // Matches the text alone, to check that the overlay is gone wherever it would be drawn.
    auto any = [&](const std::string& text) {
        for (const auto& d : draws)
            if (d.kind == pl::test::DrawCall::Text && d.text == text)
                return true;
        return false;
    };
    struct Item {
        const char* text;
        float x, y;
    };
    const Item items[] = {
        { "level_X", 0 - 100, 0 - 20 }, { "7", 55 - 100, 0 - 20 }, { "level", 0 - 100, 20 }, // y kept
        { "12", 55 - 100, 20 }, { "1.02600002", 10 - 100, 350 - 20 }, // floats: nine significant digits
        { "1.25000000", 10 - 100, 360 - 20 }, { "0.00000000", 150 - 100, 380 - 20 },
        { "Scrollin mode on", 250 - 100, 444 - 20 }, { "4", 440, 0 }, // the first shot slot's row, fixed
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.text);
        const auto* d = at(i.text, i.x, i.y);
        ASSERT_NE(d, nullptr);
        // Every overlay text is drawn unscaled, while the global scale checked below stays at the
        // zoom.
        EXPECT_EQ(d->scaleX, 1.0f);
    }
    float sx = 0, sy = 0;
    pl::GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, s.zoom);

    // A second Shift+F1 sets text back to 1, and the frame recorded after it draws no overlay.
    hold(1, keys::LeftShift, 1);
    press(1, keys::F1);
    play(1);
    pl::test::RecordDraws(true);
    play(1);
    draws = pl::test::Draws();
    EXPECT_EQ(s.text, 1);
    EXPECT_FALSE(any("level_X")) << "a second press hides the overlay";
}
