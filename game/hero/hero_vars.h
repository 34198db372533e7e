// Variables of the game that belong to this subsystem alone (see game/state/shared_vars.h for
// the ones several subsystems share). Every variable starts at zero.
#pragma once

#include <array>
#include <cstdint>

namespace game {

struct HeroVars {
    // ---- control
    int32_t block = 0; // 1 from a jump's start to its landing or a teleport's end: no input
    int32_t xpos_prijok2 = 0; // sideways direction chosen when the jump started
    int32_t prawka_padeniya = 0; // 1 while the hero step runs the jump step again to start a fall

    // ---- weapon
    int32_t weapon_block = 0; // 1: the next weapon step does not fire (turns, teleports, death)
    int32_t weapon_q = 0; // presses of the developer key Q
    std::array<int32_t, 20> fire {}; // fire[1..19]: a shot is due by that row of the fire table

    // ---- death
    int32_t wzriw = 0; // frames of the death burst

    // ---- overlays and heads-up display
    int32_t santa = 0; // 1: the winter hat is drawn (level 17)
    int32_t ypos_ten = 0; // y the darkness is centred on (the hero's, not above -144)
    float light = 0.0f; // alpha of the light-up flash after a dark room
    int32_t weapon_indikator = 0; // blink counter of the energy gauge, 0..3
};

} // namespace game
