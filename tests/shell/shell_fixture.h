// A test of the game shell: the headless platform, a fresh working folder that sees the
// generated pictures and sounds of the runnable data folder (linked, so tests may write saves
// and room-state files without touching the shared folder), and one game state.
#pragma once

#include "game/shell/frame_loop.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell_test {

// Thrown from a frame hook to stop the screen loop under test.
struct Stop { };

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    game::Game& g() { return *game_; }
    testing_support::TempDir& dir() { return dir_; }

    // Frames presented so far.
    static int frame();
    // One press of the key, seen by the code running `after` frames from now.
    static void press(int after, int key);
    // The key held from `after` frames from now on (for `frames` frames, or to the end).
    static void hold(int after, int key, int frames = 100000);

    // Runs body until it returns or a hook stops it. The hook runs after every present with
    // the number of frames presented since run() began; returning true stops the loop.
    // Gives the exit code when the program ended, -1 otherwise.
    int run(const std::function<void()>& body, const std::function<bool(int)>& hook = {});
    // Runs body for the given number of presented frames at most.
    int run_frames(const std::function<void()>& body, int frames);

    // Start-up with the pictures and sounds of the working folder.
    void start_up() { game::start_up(g()); }

    // Files of the working folder.
    void write(const std::string& path, const std::string& text) { dir_.write(path, text); }
    std::string read(const std::string& path) { return dir_.read(path); }
    bool exists(const std::string& path) { return dir_.exists(path); }

private:
    testing_support::TempDir dir_;
    std::unique_ptr<game::Game> game_;
};

// The lines of value-per-line text, CR LF ends.
std::string lines(std::initializer_list<int> values);

// Frame steps that do nothing but log their names, so a test can follow a frame's order and
// its jumps. Each step may be given an action on the state.
struct StepLog {
    std::vector<std::string> calls;
    game::RoomStep room = game::RoomStep::Continue;
    game::HeroStep hero = game::HeroStep::Continue;
    bool double_pass = false;
    std::function<void(game::Game&, const std::string&)> action;

    game::FrameSteps steps() const;
    // The calls joined with spaces since the last clear.
    std::string joined() const;
    void clear() { calls.clear(); }
};
// The log the fake steps write to (one at a time).
StepLog& step_log();

} // namespace shell_test
