// The system and option keys of play: status icons, screen modes, speed, full screen, the
// in-game editor key and the save flash.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "platform/platform.h"

using namespace shell_test;
namespace keys = game::keys;

namespace {
// Each test starts from a started-up game with zatichka and Load zeroed, and with the cell edges
// of the top row set, so the status icons land at known x values.
class InGameKeysTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
        g().zatichka = 0;
        g().Load = 0;
        // The cell pass would set the cell edges of the top row, where the icons go.
        for (int k = 1; k <= 14; ++k)
            g().a[static_cast<size_t>(k)] = 48 * (k - 1);
        // With the loop above, a[k] and b[k] are 48 * (k - 1). a[2] is 48, a[3] 96 and a[4] 144,
        // the x values the icon cases below expect, and b[1] is 0, their y.
        for (int k = 1; k <= 9; ++k)
            g().b[static_cast<size_t>(k)] = 48 * (k - 1);
    }

    // With a hook, the run goes on until the hook returns true and frames is unused, so callers
    // pass 0. Without one, it runs the given number of frames.
    void play(int frames, const std::function<bool(int)>& hook = {})
    {
        if (hook)
            run([&] { game::play(g(), step_log().steps()); }, hook);
        else
            run_frames([&] { game::play(g(), step_log().steps()); }, frames);
    }

    // How often each frame of the plane-4 strip was drawn, and where.
    struct Icon {
        int frame;
        float x, y;
        int count;
    };
    // Groups the recorded Image draws of tab5 by frame and position. Each entry's count is how
    // many draws it had, so one icon shown for 32 frames gives one entry with count 32.
    std::vector<Icon> icons()
    {
        std::vector<Icon> out;
        for (const auto& d : pl::test::Draws()) {
            if (d.kind != pl::test::DrawCall::Image || d.handle != g().tab5)
                continue;
            bool found = false;
            for (Icon& i : out)
                if (i.frame == d.frame && i.x == d.x && i.y == d.y) {
                    ++i.count;
                    found = true;
                }
            if (!found)
                out.push_back({ d.frame, d.x, d.y, 1 });
        }
        return out;
    }
};
}

TEST_F(InGameKeysTest, NoStatusIconAtTheStartOfARun)
{
    pl::test::RecordDraws(true);
    play(40);
    EXPECT_TRUE(icons().empty());
}

// Each case sets a start state, presses its key at frame 1 and plays 45 frames. The key's value
// must change, and exactly one icon must be drawn, 32 times, at its x and at y 0.
TEST_F(InGameKeysTest, OptionKeysShowTheirIconFromTheNextFrameFor32Frames)
{
    struct Case {
        const char* name;
        int key;
        std::function<void(game::Game&)> before;
        std::function<int(game::Game&)> value;
        int expected, icon;
        float x;
    };
    const Case cases[] = {
        { "F7 joystick on", keys::F7, [](game::Game&) {}, [](game::Game& s) { return s.joy; }, 0, 61, 48 },
        { "F7 joystick off", keys::F7, [](game::Game& s) { s.joy = 0; }, [](game::Game& s) { return s.joy; }, 1, 59,
            48 },
        { "F8 sound off", keys::F8, [](game::Game&) {}, [](game::Game& s) { return s.sound; }, 0, 60, 96 },
        { "F8 sound on", keys::F8, [](game::Game& s) { s.sound = 0; }, [](game::Game& s) { return s.sound; }, 1, 62,
            96 },
        { "F9 screen mode 1", keys::F9, [](game::Game&) {}, [](game::Game& s) { return s.screen; }, 1, 51, 144 },
        { "F9 from mode 8 back to 0", keys::F9, [](game::Game& s) { s.screen = 8; },
            [](game::Game& s) { return s.screen; }, 0, 50, 144 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(g());
        press(1, c.key);
        pl::test::RecordDraws(true);
        play(45);
        EXPECT_EQ(c.value(g()), c.expected);
        const auto shown = icons();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].frame, c.icon);
        EXPECT_EQ(shown[0].x, c.x);
        EXPECT_EQ(shown[0].y, 0);
        EXPECT_EQ(shown[0].count, 32);
        pl::test::RecordDraws(false);
        // back to the start-up state for the next case
        g().joy = 1;
        g().sound = 1;
        g().screen = 0;
        g().joy2 = -1;
        g().soundd = -1;
        g().screenn = 1;
    }
}

// A mode set before play, screen 3 with screenn 33, shows its icon 53 for 32 frames from the start
// of play. Its zoom pair, 1.062 and 1.2, is in place.
TEST_F(InGameKeysTest, AScreenModeChosenOnTheTitleShowsItsIconInTheFirstFramesOfPlay)
{
    g().screen = 3;
    g().screenn = 33;
    pl::test::RecordDraws(true);
    play(40);
    const auto shown = icons();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].frame, 53);
    EXPECT_EQ(shown[0].count, 32);
    EXPECT_FLOAT_EQ(g().zoom, 1.062f);
    EXPECT_FLOAT_EQ(g().zoom2, 1.2f);
}

// F9 from mode 6 gives mode 7, with zoom 1.062 and zoom2 1.0. V, M and N held for three frames
// then raise both values by 0.03 in all. Mode 0 sets zoom back to 1.026 in one frame, though it
// was 3.0.
TEST_F(InGameKeysTest, ScreenModeSevenKeepsThePairAndTakesTheScaleKeys)
{
    g().screen = 6;
    press(1, keys::F9);
    play(2);
    EXPECT_EQ(g().screen, 7);
    EXPECT_FLOAT_EQ(g().zoom, 1.062f);
    EXPECT_FLOAT_EQ(g().zoom2, 1.0f);

    hold(1, keys::V, 3);
    hold(1, keys::M, 3);
    hold(1, keys::N, 3); // M wins over N
    play(5);
    EXPECT_NEAR(g().zoom, 1.062f + 0.03f, 1e-5);
    EXPECT_NEAR(g().zoom2, 1.0f + 0.03f, 1e-5);

    // Every other mode sets its pair again each frame.
    g().screen = 0;
    g().zoom = 3.0f;
    play(1);
    EXPECT_FLOAT_EQ(g().zoom, 1.026f);
}

TEST_F(InGameKeysTest, SpeedKeys)
{
    // Each F11 press moves to the next pair of delay2 and Delay1. Delay1 is ten times delay2 (6
    // gives 60), except at delay2 -1, which gives 90. The press after -1 gives 0, 0 and then 1,
    // 10.
    const int f11[][2] = { { 6, 60 }, { 7, 70 }, { 8, 80 }, { -1, 90 }, { 0, 0 }, { 1, 10 } };
    for (const auto& step : f11) {
        press(1, keys::F11);
        play(2);
        EXPECT_EQ(g().delay2, step[0]);
        EXPECT_EQ(g().Delay1, step[1]);
    }
    // F10 sets both values to 0, and three frames at Delay1 0 add no sleep.
    press(1, keys::F10);
    play(2);
    EXPECT_EQ(g().delay2, 0);
    EXPECT_EQ(g().Delay1, 0);
    const auto slept = pl::test::SleptMs();
    play(3);
    EXPECT_EQ(pl::test::SleptMs(), slept) << "no sleep at 0 ms";
}

TEST_F(InGameKeysTest, RightAltWithEnterSwitchesFullScreenAndAnEarlierEnterWaitsForIt)
{
    hold(1, keys::RightAlt, 1);
    press(1, keys::Enter);
    play(3);
    EXPECT_EQ(g().full_screen, 2);
    EXPECT_EQ(pl::GetBlend(), pl::ALPHABLEND);
    float sx = 0, sy = 0;
    pl::GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, g().zoom);

    // Enter alone stays pending until Right Alt is held.
    press(1, keys::Enter);
    // Enter alone is pressed at frame 1, and Right Alt is held at frame 5. full_screen reads 2
    // over the first five presents and 0 from the sixth, so the pending Enter acted once Right Alt
    // came.
    std::vector<int> seen;
    hold(5, keys::RightAlt, 1);
    play(0, [&](int n) {
        seen.push_back(g().full_screen);
        return n >= 7;
    });
    EXPECT_EQ(seen, (std::vector<int> { 2, 2, 2, 2, 2, 0, 0 }));
}

TEST_F(InGameKeysTest, ModifierKeysAreTestedFirstSoALoneKeyWaitsForThem)
{
    // F4 without Left Shift does nothing; holding Left Shift later opens the in-game editor.
    press(1, keys::F4);
    play(3);
    EXPECT_EQ(g().editor, 0);
    hold(1, keys::LeftShift, 1);
    play(2);
    // F4 with Left Shift sets editor to 1 and new_xy to 1. The next frame's log then holds the
    // editor step.
    EXPECT_EQ(g().editor, 1);
    EXPECT_EQ(g().new_xy, 1);
    step_log().clear();
    play(1);
    EXPECT_NE(step_log().joined().find("editor"), std::string::npos) << "the editor runs in its step";

    // Left Shift, Left Ctrl and 1 in one frame still turn the developer keys on while the editor
    // is open.
    hold(1, keys::LeftShift, 1);
    hold(1, keys::LeftCtrl, 1);
    press(1, keys::Digit0 + 1);
    play(2);
    EXPECT_EQ(g().knopki, 1);
}

// The hook checks each present for load2 drawn at 4, 4 and records save_image when it is. It is
// drawn at 5 to 8, 13 to 16, 21 to 24 and 29 to 32: four blinks of four frames with four-frame
// gaps. Both save_key and save_image end at 0.
TEST_F(InGameKeysTest, TheSaveFlashBlinksFourTimes)
{
    press(1, keys::F2);
    std::vector<int> shown;
    pl::test::RecordDraws(true);
    play(0, [&](int n) {
        bool drawn = false;
        for (const auto& d : pl::test::Draws())
            drawn = drawn || (d.handle == g().load2 && d.x == 4 && d.y == 4);
        if (drawn)
            shown.push_back(g().save_image);
        pl::test::RecordDraws(true);
        return n >= 45;
    });
    EXPECT_EQ(shown, (std::vector<int> { 5, 6, 7, 8, 13, 14, 15, 16, 21, 22, 23, 24, 29, 30, 31, 32 }));
    EXPECT_EQ(g().save_key, 0);
    EXPECT_EQ(g().save_image, 0);
}
