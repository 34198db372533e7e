// A test of the in-game room editor: the headless platform, a fresh working folder that sees
// the generated pictures of the runnable data folder (linked, so a test writes its own level
// folders and room files), a game after start-up, and an input script counted in the editor's
// presented passes.
#pragma once

#include "common/room_file.h"
#include "game/roomeditor/roomeditor_rules.h"
#include "game/state/game.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace roomeditor_test {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    game::Game& g() { return *game_; }
    testing_support::TempDir& dir() { return dir_; }

    // Input seen by the editor pass that runs `pass` presents after the editor opened (pass 0
    // is the first; the Flip that ends pass n - 1 delivers it). F4 scripted for pass n is seen
    // by the close test right after pass n - 1 is presented: the editor closes after n presents.
    void press(int pass, int key);
    void hold(int pass, int key, int passes = 100000);
    void mouse(int pass, std::pair<int, int> at);
    void button(int pass, int button, int passes = 100000);

    // Opens the editor (editor = 1) and runs it until it closes; a hook after every present
    // gets the number of passes presented so far. Fails the test if the editor runs on for more
    // than `limit` presents.
    void run_editor(const std::function<void(int)>& hook = {}, int limit = 200);
    // Presents of the editor's last opening.
    int presented() const;

    // The display position of the middle of cell k, and of the pixel just above and left of
    // its top-left corner (where the pointer's tip reaches into the neighbouring cells too).
    std::pair<int, int> middle(int k);
    std::pair<int, int> corner(int k);
    std::pair<int, int> at_room(float x, float y); // room pixels to display pixels

    // The grid picture loaded again under a new handle: every picture the editor kept stands
    // for the old one, so the next pass draws the room anew.
    void fresh_grid_picture();

    // A room in memory whose eight room-file fields differ per cell and per block.
    static rooms::CellRecord sample_room(int seed);
    static bool same_room_fields(const rooms::CellRecord& a, const rooms::CellRecord& b);

    std::string room_path(int level, int x, int y) const;
    void write_room(int level, int x, int y, const rooms::CellRecord& cells);

private:
    testing_support::TempDir dir_;
    std::unique_ptr<game::Game> game_;
    int start_ = 0;
    int closed_at_ = 0;
};

} // namespace roomeditor_test
