/*
 * Sets up each shell test on the headless platform, with a fresh working folder built from the
 * runnable data folder and a new game state, and lets a test drive screen code one present at a
 * time. run() registers on_flip as the platform's present callback, giving it a HookState that
 * holds the frame count at the start. After each present the test's hook sees the frames counted
 * from that start, and a true answer throws Stop out of the body, which run() catches along with
 * the platform's program end. press and hold schedule keys relative to the current frame count.
 * StepLog::steps builds frame steps that only record their names into the single shared log from
 * step_log(), which SetUp resets.
 */
#include "shell_fixture.h"

#include "platform/platform.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace shell_test {

namespace {

    // Lives on run()'s stack for one run only; start turns the platform's absolute frame count
    // into a count relative to that run.
    struct HookState {
        int start = 0;
        std::function<bool(int)> hook;
    };

    // With start 100, a present at frame 103 hands the hook 3; throwing Stop unwinds the screen
    // loop from inside the present back to run().
    void on_flip(int frame, void* user)
    {
        auto* state = static_cast<HookState*>(user);
        // An empty hook never stops the run, so the body then ends only by returning or by ending
        // the program.
        if (state->hook && state->hook(frame - state->start))
            throw Stop {};
    }
}

void ShellTest::SetUp()
{
    pl::Init(pl::Backend::Headless);
    const fs::path run = testing_support::runDir();
    // Checked before the tree is linked, so missing generated pictures fail here with a build hint
    // instead of as load errors later.
    ASSERT_TRUE(fs::exists(run / "PLAN1.png")) << "the runnable data folder has no generated pictures: build artdata";
    testing_support::linkTree(run, dir_.path(), testing_support::gameWrites);
    // The three room-state folders ship empty beside the game.
    for (const char* folder : { "level_zatichki", "level_zatichki2", "level_zatichki3" })
        fs::create_directories(dir_.path() / folder);
    game_ = std::make_unique<game::Game>();
    // Resets the shared log so that calls, step results, double_pass and an action left by an
    // earlier test do not leak into this one.
    step_log() = StepLog {};
}

void ShellTest::TearDown()
{
    // Clears the callback so no later present can reach a HookState from a finished run, and drops
    // any keys still scheduled.
    pl::test::OnFlip(nullptr, nullptr);
    pl::test::ClearScript();
}

int ShellTest::frame() { return pl::test::Frame(); }

// At frame 10, press(2, k) schedules the press for frame 12.
void ShellTest::press(int after, int key) { pl::test::KeyPress(frame() + after, key); }

void ShellTest::hold(int after, int key, int frames)
{
    pl::test::KeyDownAt(frame() + after, key);
    // The default 100000 means held to the end, so no key release is scheduled.
    if (frames < 100000)
        pl::test::KeyUpAt(frame() + after + frames, key);
}

// Gives -1 both when the body returns and when the hook stops it; only a ProgramEnd supplies its
// own code.
int ShellTest::run(const std::function<void()>& body, const std::function<bool(int)>& hook)
{
    HookState state { frame(), hook };
    pl::test::OnFlip(on_flip, &state);
    int code = -1;
    try {
        body();
    } catch (const Stop&) {
    } catch (const pl::ProgramEnd& end) {
        code = end.code;
    }
    // Unregisters the callback before state goes out of scope.
    pl::test::OnFlip(nullptr, nullptr);
    return code;
}

int ShellTest::run_frames(const std::function<void()>& body, int frames)
{
    // Stops once n reaches frames, so run_frames(body, 1) stops right after the first present.
    return run(body, [frames](int n) { return n >= frames; });
}

// lines({2, 3}) gives "2\r\n3\r\n", and an empty list gives an empty string.
std::string lines(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += std::to_string(v) + "\r\n";
    return text;
}

StepLog& step_log()
{
    // The step lambdas capture nothing, so this function-local static is the only way for them to
    // reach the log.
    static StepLog log;
    return log;
}

namespace {
    void note(game::Game& g, const char* name)
    {
        StepLog& log = step_log();
        // The call is recorded before the action runs, so an action already sees its own name in
        // the log.
        log.calls.emplace_back(name);
        if (log.action)
            log.action(g, name);
    }
}

// No step reads this object: each goes through step_log(), so steps built from a copy still write
// to the shared log.
game::FrameSteps StepLog::steps() const
{
    game::FrameSteps s;
    s.room_step = [](game::Game& g) {
        note(g, "room");
        // Read at call time, so a test may change the result between frames.
        return step_log().room;
    };
    s.room_step_after_capture = [](game::Game& g) { note(g, "after_capture"); };
    s.jump_step = [](game::Game& g) { note(g, "jump"); };
    s.room_loader = [](game::Game& g) { note(g, "loader"); };
    s.room_entry_setup = [](game::Game& g) { note(g, "entry"); };
    s.weapon_step = [](game::Game& g) { note(g, "weapon"); };
    s.cell_pass = [](game::Game& g) { note(g, "cells"); };
    s.draw_room = [](game::Game& g) { note(g, "draw_room"); };
    s.draw_hero_shots = [](game::Game& g) { note(g, "shots"); };
    s.hero_step = [](game::Game& g) {
        note(g, "hero");
        return step_log().hero;
    };
    s.hero_picture = [](game::Game& g) { note(g, "picture"); };
    s.draw_foreground = [](game::Game& g) { note(g, "foreground"); };
    s.transition_capture = [](game::Game& g) {
        note(g, "capture");
        // Reading and clearing makes a set double_pass answer true for the next capture only.
        const bool again = step_log().double_pass;
        step_log().double_pass = false;
        return again;
    };
    s.hero_overlays = [](game::Game& g) { note(g, "overlays"); };
    s.pickups = [](game::Game& g) { note(g, "pickups"); };
    s.heads_up = [](game::Game& g) { note(g, "hud"); };
    s.room_editor = [](game::Game& g) { note(g, "editor"); };
    return s;
}

std::string StepLog::joined() const
{
    std::string out;
    for (const std::string& c : calls)
        out += (out.empty() ? "" : " ") + c;
    return out;
}

} // namespace shell_test
