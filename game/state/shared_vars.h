// The variables of the game that several subsystems read and write: the room in memory, the
// frame's flags, the hero's position and contact flags, the projectile and explosion slots, the
// options and the loaded pictures and sounds. Each subsystem keeps its own private variables
// in its own *_vars.h; all of them together form the one Game state (game/state/game.h).
// Every variable starts at zero, as the game expects before start-up assigns its values.
#pragma once

#include "common/cell_record.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

using rooms::Cell;

// One of the hero's five projectile slots (pula<j>_go, weapon_X_<a..e>, weapon_Y_<a..e>, Frame<j>).
struct HeroShot {
    int32_t go = 0; // 0 idle; 1..8 weapons 1..4 (odd flying left, even right); 9 right, 10 left: weapon 5
    int32_t x = 0;  // weapon_X_<a..e>
    int32_t y = 0;  // weapon_Y_<a..e>
    int32_t frame = 0; // Frame<j>
};

// One of the 31 explosion slots (boom<k>, Frame<k>_boom, xboom<k>, yboom<k>).
struct Explosion {
    int32_t boom = 0;
    int32_t frame = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct SharedVars {
    // ---- the room in memory
    rooms::CellRecord cells {};        // cells[1..104]
    std::array<int32_t, 15> a {};      // a[1..14]: cell left edges 0, 48, ..., 624 (set by the cell pass)
    std::array<int32_t, 10> b {};      // b[1..9]: cell top edges 0, 48, ..., 384
    int32_t l = 0;                     // level number
    int32_t level_x = 0, level_y = 0;  // room coordinates
    int32_t level_XY = 0;              // direction code of the last room change

    // ---- frame counters and the flags that pass work between the steps of a frame
    int32_t ttime = 0, time = 0;
    int32_t Load = 0, new_xy = 0, new_xy2 = 0, save2 = 0, grab = 0;
    int32_t zatichka = 0, zatichka_2 = 0;
    int32_t death = 0, death_time = 0;
    int32_t player_function = 0, end_level = 0, block_teleport = 0;
    int32_t take_weapon = 0, take_chip = 0;
    int32_t editor = 0;
    int32_t load_f3_go = 0; // 1: the F2 save runs the room-state writer and continues after it

    // ---- hero position, jump and contact state
    int32_t xpos = 0, ypos = 0, xpos2 = 0, ypos2 = 0;
    int32_t pr_time = 0, xpos_prijok = 0, stop_prijok = 0;
    int32_t block_left = 0, block_right = 0, block_left2 = 0, block_right2 = 0;
    int32_t hotba = 0; // 1: the hero's tests against solid cells are off
    // respawn point and checkpoint marker
    int32_t old_level_X = 0, old_level_Y = 0, oldX = 0, oldY = 0, xkr = 0, ykr = 0;
    int32_t chip = 0;     // chips held
    int32_t indicator_chip_time = 0; // blink counter of the chip display (reset with chip)
    int32_t weapon = 0;   // weapon kind 0..5, follows weapon_energy in bands of 20
    int32_t weapon_energy = 0; // 0..100, one per shot
    int32_t power = 0;    // weapon heat 0..100
    // hero control state read by the level start, the cell pass, the enemy rules and the overlay
    int32_t playerRazworot = 0;  // facing: 1 left, 2 right
    int32_t player_sprite = 0;   // hero picture 1..34
    int32_t ypos_sin2 = 0;       // vertical step of the current falling phase
    int32_t shagi = 0;           // walk-cycle counter
    int32_t razworot_time = 0;   // turn counter
    int32_t tele_sprite = 0;     // frame of the teleport sequence, 0 outside it
    int32_t tabt_y1 = 0, tabt_y2 = 0; // teleport destination: room row and y
    int32_t respaun = 0;         // 1 arrival at the respawn point pending, 2 moved there

    // ---- slots
    std::array<HeroShot, 6> pula {};      // pula[1..5]
    std::array<int32_t, 6> weapon_go {};  // weapon_go[K]: slot pointer of weapon kind K (0 before its first shot)
    // weapon_pula[K][k]: launch state of slot k for weapon kind K: 0 ready, 1 launch frame, 2 after
    std::array<std::array<int32_t, 6>, 6> weapon_pula {};
    std::array<Explosion, 31> booms {};   // booms[0..30]; booms[0].boom is the weapon-4 kill counter boom0

    // ---- display and drawing
    float zoom = 0.0f, zoom2 = 0.0f;     // display scale, horizontal and vertical
    int32_t ikranx = 0, ikrany = 0;      // slide offset (drawing origin)
    float alpha1 = 0.0f;                 // alpha of the old-room picture in a dissolve, 0 when none runs
    int32_t width = 0, height = 0, depth = 0;

    // ---- options and developer switches
    int32_t sound = 0, joy = 0, full_screen = 0, screen = 0, Delay1 = 0, delay2 = 0, alpha2 = 0, sync = 0;
    int32_t knopki = 0, scroll = 0, shleif = 0, indicator = 0, player = 0, text = 0, playerD = 0;
    int32_t wait = 0, blackandwhite = 0, shadow1 = 0, snow = 0;
    int32_t setka = 0, teleport_cifri = 0; // in-game editor: grid overlay, value overlay (1 on)

    // ---- loaded pictures (handles) and the plane strips
    pl::Image tab = 0;                         // plane 1, PLAN1.png (flags 8)
    pl::Image tab3 = 0, tab4 = 0, tab5 = 0;    // planes 2, 3, 4
    pl::Image kre = 0, quorvin = 0, quorvin2 = 0, quorvin3 = 0, quorvin4 = 0;
    pl::Image setka2 = 0, exit_exit = 0, exit_exit2 = 0, load1 = 0, load2 = 0, load3 = 0;
    pl::Image tile_black = 0, tile_white = 0, player_boom = 0, weapons = 0;
    std::array<pl::Image, 35> players {};      // players[1..34]: sprites\ks1.png .. ks34.png
    std::array<pl::Image, 5> indikators {};    // indikators[1..4]
    pl::Image chip3 = 0, nogi_pulya = 0, ukazka = 0, r = 0, shapka = 0, flake = 0, ten = 0, ten10 = 0;
    pl::Pixmap img = 0;                        // captured screen
    pl::Image img_pixmap = 0;                  // captured screen as a picture (dissolve)

    // ---- sounds (sounds[n] is sound<n>) and channels
    std::array<pl::Sound, 27> sounds {};
    pl::Channel channel = 0, channel_boom = 0, channel_alert = 0, channel_fire = 0, channel2 = 0;

    // The line last read from a file.
    std::string line;
};

} // namespace game
