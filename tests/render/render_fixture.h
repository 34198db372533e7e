// What the room drawing tests share: a headless display in the game's start-up drawing state,
// the picture strips loaded as start-up loads them, and a plain room with its cell origins.
#pragma once

#include "game/state/game.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace render_test {

using game::Cell;

// The strips of the room drawing, by the order of their frame counts below.
enum Strip { Plan1, Plan2, Plan3, Plan4, Shots, Marker, Flake, StripCount };

// Frame counts as the game loads them (1 for a single picture).
constexpr int kFrames[StripCount] = { 432, 384, 384, 64, 24, 1, 1 };

// A colour of its own for every frame of every made-up strip, never magenta. Frame 0 of
// planes 2 to 4 and of the shot strip is all magenta (transparent), as an empty cell is.
uint32_t stripColour(Strip strip, int frame);
bool transparentFrame(Strip strip, int frame);

// Writes the made-up strips under their game names into `dir`.
void writeTestStrips(const std::filesystem::path& dir);

// Loads the strips from `dir` the way start-up does: the mask colour first, PLAN1.png with
// flags 8, the rest with the default flags. False when one of them does not load.
bool loadStrips(game::Game& g, const std::filesystem::path& dir);

// Sets the cell origins as the cell pass keeps them (a1..a14, b1..b9), parks every enemy
// shot and snowflake, and puts the respawn point in another room.
void plainRoom(game::Game& g);

// Room pixels to display pixels, as the drawing does it.
inline float displayX(const game::Game& g, int32_t x) { return static_cast<float>(x) * g.zoom; }
inline float displayY(const game::Game& g, int32_t y) { return static_cast<float>(y) * g.zoom2; }

// Headless display in start-up's drawing state, the made-up strips loaded, a plain room.
class RenderTest : public ::testing::Test {
protected:
    // The made-up strips are written once for all tests of a suite.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Draws of the room step (and of the foreground step when asked), recorded.
    std::vector<pl::test::DrawCall> recordRoom(bool foreground = false);
    // Draws at scale 1 on a cleared back buffer and gives the pixel at room position (x, y).
    uint32_t pixelAfterDrawing(int32_t x, int32_t y);

    static std::filesystem::path stripDir;
    std::unique_ptr<game::Game> game = std::make_unique<game::Game>();
    game::Game& g = *game;
};

// Channels of an ARGB pixel.
inline int red(uint32_t argb) { return (argb >> 16) & 0xff; }
inline int green(uint32_t argb) { return (argb >> 8) & 0xff; }
inline int blue(uint32_t argb) { return argb & 0xff; }

} // namespace render_test
