// The parts of the hero's frame steps, each a free function over the game state, in the order
// the hero step runs them. hero_steps.h holds the steps the frame loop calls.
#pragma once

#include "game/base/keys.h"
#include "game/hero/hero_steps.h"
#include "platform/platform.h"

#include <cstdint>

namespace game {
struct Game;

namespace hero {

    // Hero keys (virtual-key codes) and the joystick's dead zone toward up and left.
    constexpr int kKeyLeft = keys::Left, kKeyUp = keys::Up, kKeyRight = keys::Right, kKeyJumpRight = keys::PageUp,
                  kKeyJumpLeft = keys::Home;
    constexpr int kKeyFire = keys::Space, kKeyWeaponQ = 81;
    constexpr float kJoyDeadZone = -0.1f;

    // Control part of the hero step: input, turns, fall start, stepping, air, landing and the
    // teleport sequence. Returns NextLevel or Ending at a level exit, else Continue.
    HeroStep hero_control(Game& g);
    // One frame of the teleport sequence (player_function 7).
    HeroStep teleport_frame(Game& g);
    // The level exit at teleport frame 17 with end_level 1: sets the level and says where to go.
    HeroStep level_exit(Game& g);
    // The teleport arrival's snap of x onto the cell grid.
    void snap_x_to_grid(Game& g);

    // Death sequence, while death = playerD + 1. True in the frame of the respawn.
    bool death_sequence(Game& g);
    void explosion_step(Game& g);

    // Hero picture with the winter hat on level 17.
    void draw_hero(Game& g);

    // The steps of the overlay part of the frame, in order.
    void darkness_overlay(Game& g);
    void flash_overlay(Game& g);
    void playfield_frame(Game& g);
    void pickup_step(Game& g);
    void weapon_cooling(Game& g);
    void heads_up_display(Game& g);

    // A sound that plays only while the sound option is on, on a free channel or the one given.
    void play_sound(const Game& g, int number, pl::Channel channel = 0);
    // Draws a frame at room position (x, y): positions are multiplied by the display scale.
    void draw_at(const Game& g, pl::Image image, int32_t x, int32_t y, int32_t frame);

} // namespace hero
} // namespace game
