// A headless game state for the hero's steps: pictures and sounds loaded from tiny files of
// its own, a frame that runs the hero's steps in their order around a stand-in for the cell
// pass, and scripted keys counted in those frames.
#pragma once

#include "game/hero/hero_steps.h"
#include "game/state/game.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hero_test {

class HeroFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh state, folder and platform (for a test that loops over cases).
    void reset();

    // One game frame of the hero's steps: the frame top, the jump step (not while dying), the
    // weapon step (when run_weapon), the stand-in cell pass, the shots, the hero step and the
    // overlays (not after a respawn or level exit); ends with a Flip so scripted input moves on.
    game::HeroStep frame();

    // Scripted input in frames counted from the next frame() (0 = the next one).
    void hold(int key, int from, int until); // held in frames from .. until-1
    void press(int key, int at);
    int now() const { return pl::test::Frame(); }

    // The stand-in for the cell pass: with a floor, a hero whose feet reach it on the ground or
    // while falling (phase 0 or from 11) is set onto it and reported standing.
    std::optional<int> floor_y;
    std::function<void(game::Game&)> cell_pass; // extra rules run after the floor test
    bool run_weapon = false;

    // Sounds played since the test began, by sound number (handles mapped back).
    std::vector<int> soundsPlayed() const;
    int soundNumber(pl::Sound handle) const;

    // A standing hero facing right, feet on the floor at y 300.
    void standAt(int x, int feetY = 300);

    std::unique_ptr<game::Game> state = std::make_unique<game::Game>();
    game::Game& g = *state;
    std::unique_ptr<testing_support::TempDir> dir;
    size_t sounds_before = 0;
};

// Draw calls of one picture handle in the draw log.
std::vector<pl::test::DrawCall> drawsOf(int handle);

} // namespace hero_test
