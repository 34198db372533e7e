// The game loop: the steps of a frame in their order, the jumps that skip or repeat some of
// them, the end of the frame and the quit prompt of the play screen. The other parts' steps
// are stand-ins that log their calls.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "platform/platform.h"

#include <limits>

using namespace shell_test;
namespace keys = game::keys;

namespace {
// Each test starts from a started-up game with zatichka and Load zeroed after start_up. The step
// log records each step's name and can run an action on it.
class FrameLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
        g().zatichka = 0;
        g().Load = 0;
    }

    // Runs the game loop for the given number of presented frames; the exit code, or -1.
    int play(int frames, game::Screen* next = nullptr)
    {
        game::Screen left = game::Screen::Play;
        // left keeps Play until game::play returns a screen, so a caller's next reads Play when
        // the loop is still running at the end.
        const int code = run_frames([&] { left = game::play(g(), step_log().steps()); }, frames);
        if (next)
            *next = left;
        return code;
    }
    StepLog& log() { return step_log(); }
};

// The steps of a frame with no flag set, in the order the loop calls them. The other tests'
// expected logs are this list with steps left out, added or repeated.
const char* const kFullFrame
    = "room jump loader weapon cells draw_room shots hero picture foreground capture overlays pickups hud";
}

// One frame adds one to both ttime and time.
TEST_F(FrameLoopTest, AFrameRunsItsStepsInOrder)
{
    play(1);
    EXPECT_EQ(log().joined(), kFullFrame);
    EXPECT_EQ(g().ttime, 1);
    EXPECT_EQ(g().time, 1);
}

// Each case clears the four flags, sets one of them and runs one frame. new_xy 2 adds entry after
// loader, death drops jump, the hero switched off stops the frame after draw_room, and the editor
// adds its step after hud.
TEST_F(FrameLoopTest, FlagsDecideWhichStepsRun)
{
    struct Case {
        const char* name;
        std::function<void(game::Game&)> set;
        const char* calls;
    };
    const Case cases[] = {
        { "room-entry set-up while new_xy is 2", [](game::Game& s) { s.new_xy = 2; },
            "room jump loader entry weapon cells draw_room shots hero picture foreground capture overlays pickups "
            "hud" },
        { "no jump step while dying", [](game::Game& s) { s.death = 1; },
            "room loader weapon cells draw_room shots hero picture foreground capture overlays pickups hud" },
        { "hero switched off", [](game::Game& s) { s.player = 1; }, "room jump loader weapon cells draw_room" },
        { "in-game editor", [](game::Game& s) { s.editor = 1; },
            "room jump loader weapon cells draw_room shots "
            "hero picture foreground capture overlays pickups hud editor" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that the joined log holds only this case's frame.
        log().clear();
        g().new_xy = 0;
        g().death = 0;
        g().player = 0;
        g().editor = 0;
        c.set(g());
        play(1);
        EXPECT_EQ(log().joined(), c.calls);
    }
    // ypos is never reset between cases, so the editor case's frame leaves it at the value the
    // hero-off frame gave it.
    EXPECT_EQ(g().ypos, -240) << "the last case but one switched the hero off";
}

// The entry step sets new_xy to 3. The cells step still sees 3 and draw_room sees 0, so the loop
// clears the marker between those two steps.
TEST_F(FrameLoopTest, RoomEntryFrameMarkerIsClearedAfterTheCellPass)
{
    g().new_xy = 2;
    int seen_by_cells = -1, seen_by_drawing = -1;
    log().action = [&](game::Game& s, const std::string& step) {
        if (step == "entry")
            s.new_xy = 3;
        if (step == "cells")
            seen_by_cells = s.new_xy;
        if (step == "draw_room")
            seen_by_drawing = s.new_xy;
    };
    play(1);
    EXPECT_EQ(seen_by_cells, 3);
    EXPECT_EQ(seen_by_drawing, 0);
}

TEST_F(FrameLoopTest, ACaptureFrameDrawsTheOldRoomWithoutTheHero)
{
    // The room step reports a capture and sets grab to 2. The frame then skips jump, loader,
    // weapon, cells, hero and picture.
    log().room = game::RoomStep::Capture;
    log().action = [](game::Game& s, const std::string& step) {
        if (step == "room")
            s.grab = 2;
        if (step == "capture")
            s.grab = 0;
    };
    play(1);
    EXPECT_EQ(log().joined(), "room draw_room shots foreground capture overlays pickups hud");
}

TEST_F(FrameLoopTest, ADissolveAtATeleportRunsTheFrameASecondTime)
{
    log().room = game::RoomStep::Capture;
    // double_pass makes the capture frame go on with after_capture and then the rest of a full
    // frame from jump. The log holds two passes, while frame() counts one present.
    log().double_pass = true;
    log().action = [](game::Game& s, const std::string& step) {
        if (step == "room")
            s.grab = 2;
        if (step == "capture")
            s.grab = 0;
    };
    play(1);
    EXPECT_EQ(log().joined(),
        "room draw_room shots foreground capture after_capture jump loader weapon cells draw_room shots hero "
        "picture foreground capture overlays pickups hud");
    EXPECT_EQ(frame(), 1) << "one frame presented";
}

TEST_F(FrameLoopTest, AWeaponStepWithACapturePendingGoesOnWithTheForeground)
{
    // The hero was off when the capture was asked for, so it did not happen; now he is on.
    g().grab = 1;
    g().player = 1;
    log().action = [](game::Game& s, const std::string& step) {
        if (step == "capture")
            s.grab = 0;
    };
    // 77 is a marker: FlagsDecideWhichStepsRun shows the hero-off step setting ypos to -240.
    g().ypos = 77;
    play(1);
    // grab 1 with player 1 takes the frame from weapon straight to foreground, skipping cells,
    // draw_room, shots, hero and picture.
    EXPECT_EQ(log().joined(), "room jump loader weapon foreground capture overlays pickups hud");
    EXPECT_EQ(g().ypos, 77) << "the hero-off step does not run in that frame";
}

// The hero step answers Respawn on its first call and Continue after that, so the frame restarts
// from room right after hero. The test checks that no sleep comes between the two frames and that
// the back buffer is not cleared.
TEST_F(FrameLoopTest, TheRespawnFrameIsNeitherPresentedNorSleptNorCleared)
{
    // Clears the back buffer and records its colour at 1, 1, to compare with the reading the
    // second frame takes.
    pl::Cls();
    const uint32_t black = pl::test::BackPixel(1, 1);
    int hero_steps = 0;
    uint32_t corner_at_second_frame = black;
    const auto slept = pl::test::SleptMs();
    std::vector<int64_t> slept_before_frame;
    log().action = [&](game::Game& s, const std::string& step) {
        // The sleep time since the test began, taken as each frame begins: 0 before the second
        // frame means the respawn frame did not sleep.
        if (step == "room")
            slept_before_frame.push_back(pl::test::SleptMs() - slept);
        if (step == "room" && hero_steps == 1)
            corner_at_second_frame = pl::test::BackPixel(1, 1);
        // Only the first frame draws the white tile at 0, 0, so the corner read as the second
        // frame begins shows whether the buffer was cleared in between.
        if (step == "draw_room" && hero_steps == 0)
            pl::DrawImage(s.tile_white, 0, 0);
        if (step == "hero")
            step_log().hero = ++hero_steps == 1 ? game::HeroStep::Respawn : game::HeroStep::Continue;
    };
    play(1);
    EXPECT_EQ(hero_steps, 2) << "two frames ran for one presented";
    EXPECT_EQ(log().joined(),
        "room jump loader weapon cells draw_room shots hero "
        "room jump loader weapon cells draw_room shots hero picture foreground capture overlays pickups hud");
    EXPECT_EQ(slept_before_frame, (std::vector<int64_t> { 0, 0 })) << "the respawn frame does not sleep";
    EXPECT_NE(corner_at_second_frame, black) << "the back buffer was not cleared after the respawn frame";
}

// A hero step answering NextLevel or Ending makes game::play return that screen right after hero.
// play(5) asks for five frames, but none is presented.
TEST_F(FrameLoopTest, LevelExitsLeaveInTheMiddleOfTheFrame)
{
    for (auto [step, screen] : { std::pair { game::HeroStep::NextLevel, game::Screen::NextLevel },
             std::pair { game::HeroStep::Ending, game::Screen::Ending } }) {
        log().clear();
        log().hero = step;
        game::Screen next = game::Screen::Play;
        const int before = frame();
        play(5, &next);
        EXPECT_EQ(next, screen);
        EXPECT_EQ(frame(), before) << "the exit frame is not presented";
        EXPECT_EQ(log().joined(), "room jump loader weapon cells draw_room shots hero");
    }
}

// Three cases. A 40 ms delay and a 0 ms delay each clear the back buffer at the frame end; a 25 ms
// delay in trail mode (shleif 1) does not.
TEST_F(FrameLoopTest, FrameEndSleepsTheDelayAndClearsUnlessTrailMode)
{
    pl::Cls();
    const uint32_t black = pl::test::BackPixel(1, 1);
    struct Case {
        int delay, shleif;
        bool cleared;
    };
    for (const Case c : { Case { 40, 0, true }, Case { 0, 0, true }, Case { 25, 1, false } }) {
        SCOPED_TRACE(c.delay);
        pl::Cls();
        g().Delay1 = c.delay;
        g().shleif = c.shleif;
        // frames counts the draw_room calls. The first frame draws the white tile, and the corner
        // is read as the second frame begins.
        int frames = 0;
        uint32_t corner = black;
        log().action = [&](game::Game& s, const std::string& step) {
            if (step == "room" && frames == 1)
                corner = pl::test::BackPixel(1, 1);
            if (step == "draw_room" && frames++ == 0)
                pl::DrawImage(s.tile_white, 0, 0);
        };
        const auto slept = pl::test::SleptMs();
        play(2); // stopped right after the second present, before its sleep
        // Since play(2) stops before the second frame's sleep, the measured sleep is the first
        // frame's end alone, which is one Delay1.
        EXPECT_EQ(pl::test::SleptMs() - slept, c.delay);
        EXPECT_EQ(corner == black, c.cleared);
    }
}

// Presses at start + 2, start + 8 and start + 12 give ESC, N and ESC. The hook records how many
// hero steps had run at each present and stops after sixteen presents.
TEST_F(FrameLoopTest, EscOpensThePromptOneMoreFrameRunsUnderItThenItHolds)
{
    g().quit_time = 0; // the first prompt of a run
    const int start = frame();
    pl::test::KeyPress(start + 2, keys::Escape);
    pl::test::KeyPress(start + 8, keys::N);
    pl::test::KeyPress(start + 12, keys::Escape);
    int frames_run = 0;
    log().action = [&](game::Game&, const std::string& step) {
        if (step == "hero")
            ++frames_run;
    };
    std::vector<int> run_by_present;
    run([&] { game::play(g(), step_log().steps()); },
        [&](int n) {
            run_by_present.push_back(frames_run);
            return n >= 16;
        });
    // ESC at the loop test: the prompt is presented over the cleared frame, one more frame runs
    // under it, then it holds the game. N: one more present with the prompt, and play goes on.
    // The next prompt starts from quit_time 0 again.
    const std::vector<int> expected { 1, 2, 2, 3, 3, 3, 3, 3, 3, 4, 5, 6, 6, 7, 7, 7 };
    EXPECT_EQ(run_by_present, expected);
    // quit is 1 because the ESC at start + 12 opened a second prompt, which is still held when the
    // run stops.
    EXPECT_EQ(g().quit, 1);
}

// Only the start value of quit_time differs from the previous test: from -1, one more frame runs
// under the prompt before it holds.
TEST_F(FrameLoopTest, APromptAfterYInAnEarlierGameLetsTwoMoreFramesRun)
{
    g().quit_time = -1; // Y leaves the prompt before it is drawn again
    const int start = frame();
    pl::test::KeyPress(start + 2, keys::Escape);
    int frames_run = 0;
    log().action = [&](game::Game&, const std::string& step) {
        if (step == "hero")
            ++frames_run;
    };
    std::vector<int> run_by_present;
    run([&] { game::play(g(), step_log().steps()); },
        [&](int n) {
            run_by_present.push_back(frames_run);
            return n >= 6;
        });
    // The prompt over the cleared frame (quit_time 0), two frames under it (1, 2), then it holds.
    const std::vector<int> expected { 1, 2, 2, 3, 4, 4 };
    EXPECT_EQ(run_by_present, expected);
}

// F12 opens the prompt. Y then leaves play for the loading screen without ending the program, and
// ESC in a later prompt ends it with code 0.
TEST_F(FrameLoopTest, PromptKeysEndTheProgramOrLeaveForTheTitle)
{
    press(1, keys::F12);
    play(3);
    ASSERT_EQ(g().quit, 1);
    press(1, keys::Y);
    // With the random value fixed at 10.5, load_time comes out as its whole part, 10, which sets
    // the loading screen's length to 90 frames.
    pl::test::FixRnd(10.5f);
    game::Screen next = game::Screen::Play;
    // -1 means the loop did not end the program within the three frames; it returned the Loading
    // screen.
    EXPECT_EQ(play(3, &next), -1);
    EXPECT_EQ(next, game::Screen::Loading);
    EXPECT_EQ(g().intro, 1);
    EXPECT_EQ(g().intro_time, 0);
    EXPECT_EQ(g().load_time, 10);
    EXPECT_EQ(g().quit_time, -1);
    // Through the loading screen (100 - 10 frames) to the title.
    const int before = frame();
    game::Screen after = game::Screen::Play;
    run([&] { after = game::loading_screen(g()); });
    EXPECT_EQ(after, game::Screen::Title);
    EXPECT_EQ(frame() - before, 90);
    pl::test::FixRnd(std::numeric_limits<float>::quiet_NaN());

    // The first ESC opens a new prompt; the second, pressed while that prompt is up, ends the
    // program.
    press(1, keys::Escape);
    play(3);
    press(1, keys::Escape);
    EXPECT_EQ(play(3), 0) << "ESC in the prompt ends the program";
}

// With the developer keys on, F12 and 9 are pressed in the same frame. The prompt opens but scroll
// stays 0, so the developer keys of that frame are skipped.
TEST_F(FrameLoopTest, F12SkipsTheDeveloperKeysOfItsFrame)
{
    g().knopki = 1;
    press(1, keys::F12);
    press(1, keys::Digit0 + 9);
    play(2);
    EXPECT_EQ(g().quit, 1);
    EXPECT_EQ(g().scroll, 0) << "steps 21 to 23 do not run in the F12 frame";
}

// The frame after the ESC frame is recorded. It must tile setka2 from 0, 0 and draw exit_exit at
// 150, 200.
TEST_F(FrameLoopTest, TheQuitPromptDrawsOverThePlayScreen)
{
    press(1, keys::Escape);
    play(1);
    pl::test::RecordDraws(true);
    play(1);
    bool tiled = false, prompt = false;
    for (const auto& d : pl::test::Draws()) {
        tiled = tiled || (d.kind == pl::test::DrawCall::Tile && d.handle == g().setka2 && d.x == 0 && d.y == 0);
        prompt = prompt || (d.handle == g().exit_exit && d.x == 150 && d.y == 200);
    }
    EXPECT_TRUE(tiled);
    EXPECT_TRUE(prompt);
}

// With wait 1, the first two frame ends take the Spaces of frames 3 and 6. The third frame end
// finds no key, and the headless wait gives up.
TEST_F(FrameLoopTest, SingleStepModeWaitsForAKeyAfterEveryFrameUntilF6IsHeld)
{
    int frames_run = 0;
    log().action = [&](game::Game&, const std::string& step) {
        if (step == "hero")
            ++frames_run;
    };
    g().wait = 1;
    press(3, keys::Space);
    press(6, keys::Space);
    // Each frame end takes one key; with no key left to come the headless wait gives up.
    run([&] { game::play(g(), step_log().steps()); });
    EXPECT_EQ(frames_run, 3);

    frames_run = 0;
    // F6 is held for two frames from frame 2, with a Space at frame 2. The hook stops the run
    // after six presents, so at least four frames must run once single-step mode is off.
    hold(2, keys::F6, 2);
    press(2, keys::Space);
    run([&] { game::play(g(), step_log().steps()); }, [](int n) { return n >= 6; });
    EXPECT_EQ(g().wait, 0) << "F6 held at the key press leaves single-step mode";
    EXPECT_GE(frames_run, 4) << "the frames after it do not wait";
}
