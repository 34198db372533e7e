// Variables of the cell pass: the working copy of the current cell, the pass's named constants
// and its scratch values. Scratch values are plain variables on purpose: a rule that sets one
// only for some cells leaves it in force for every later cell, in this pass and the next ones,
// and the game plays by that (the block margins of a checkpoint tile trim every later block).
// Every variable starts at zero; the constants stay zero until the first pass of the run.
#pragma once

#include "common/cell_gather.h"

#include <array>
#include <cstdint>

namespace game {

struct CellVars : rooms::WorkingCopy {
    // ---- loop position: top y and left x of the cell taking its turn (384 and 624 after a pass)
    int32_t i = 0, i2 = 0;

    // ---- constants, assigned at the start of every pass (the cell origins a[], b[] too)
    int32_t cc = 0; // plane-1 values below it are solid for the hero and landing blocks
    int32_t ww = 0, ww1 = 0; // plane-1 values below them stop hero shots, enemy shots
    int32_t ww2 = 0, ww3 = 0; // exclusive bounds of the first destructible block range
    int32_t cc2 = 0, cc2b = 0; // first and last one-way platform
    int32_t cc3 = 0; // checkpoint tile
    int32_t exit_frame = 0, exit_frame2 = 0; // closed exit, open exit
    int32_t cl = 0, cr = 0, cu = 0; // hero offsets from a wall on his left, right, a ceiling
    int32_t stupen1 = 0, stupen2 = 0; // steps
    int32_t most3a = 0, most3c = 0; // bridge, half bridge
    int32_t pr_stena = 0; // half wall
    int32_t ww6 = 0, ww7 = 0, ww6b = 0, ww7b = 0; // patrol markers: full cell, half cell
    std::array<int32_t, 13> mig {}; // mig[1..12]: tile values of the blinking animations
    std::array<int32_t, 5> mt {}; // mt[0..4]: animation timer steps
    int32_t domofon1 = 0, domofon2 = 0; // intercom pictures
    int32_t teleport3a = 0, teleport3b = 0; // teleporter object pictures
    int32_t energy3a = 0, energy3b = 0; // energy item pictures
    std::array<int32_t, 5> mm {}; // mm[1..4]: walker picture wraps
    int32_t nps = 0, sps = 0, zps = 0, zps2 = 0; // enemy shot speeds
    int32_t npxb = 0, npxc = 0; // muzzle offsets
    int32_t pp2 = 0, pp3 = 0, pp4 = 0; // cycling-trap pictures that kill

    // ---- scratch: hero shots (per slot j = 1..5), from the shot's picture
    std::array<int32_t, 6> wxa {}, wxb {}, wya {}, wyb {}; // hit box offsets wx<j>a .. wy<j>b
    std::array<int32_t, 6> bx {}, by {}, bxb {}, bxc {}; // explosion offsets of a hit in flight
    std::array<int32_t, 6> bbx {}, bby {}, bbxb {}, bbxc {}; // ... of a hit in the launch frame

    // ---- scratch: blocks, objects and invisible boxes of the current cell
    int32_t cx = 0, cx2 = 0; // destructible-block margins, left and right
    int32_t ccy = 0, ccy2 = 0, ccf = 0, ccf2 = 0; // object hit band and its row bounds
    int32_t ccx3 = 0, ccx4 = 0, ccy3 = 0, ccy4 = 0; // invisible-box band

    // ---- scratch: the current cell's enemy shot against walls. The box and impact offset of
    // the shot's picture are loaded by the enemy shot rules earlier in the same turn.
    int32_t npcx1 = 0, npcx2 = 0, npcy1 = 0, npcy2 = 0, npxd = 0, npyd = 0;
    std::array<int32_t, 15> aa {}; // aa[1..14]: snap origins x
    std::array<int32_t, 10> bb {}; // bb[1..9]: snap origins y

    // ---- pass state
    int32_t player_sdwig = 0; // 1: this pass already took back the hero's sideways jump move
    int32_t snow_go = 0; // snow start counter, never reset
    int32_t shadow3 = 0; // cells of this pass without a darkness object
};

} // namespace game
