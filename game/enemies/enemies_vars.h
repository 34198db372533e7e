// Variables of the game that belong to this subsystem alone (see game/state/shared_vars.h for
// the ones several subsystems share). Every variable starts at zero.
#pragma once

#include <array>
#include <cstdint>

namespace game {

struct EnemyVars {
    // ---- scratch of the enemy rules (plain variables: they keep their values between turns)
    int32_t i7_j = 0; // 1 while the current cell holds a vertical gun: its slot takes no emitter shot
    // Falling and rising block parameters of the last block cell: band top and bottom, debris
    // correction (also places the explosion of a block that hits the hero), first-frame correction.
    int32_t prp1 = 0, prp2 = 0, prp3 = 0, prp4 = 0;
    // Direction class of the cell's walker (family number walking left, its negative walking
    // right, 0 for anything else) and the picture it takes when a patrol marker turns it.
    int32_t move_monster = 0, mmf = 0;
    // Planes 1 and 2 of the eight cells of the current column, for the block landing test.
    std::array<int32_t, 9> ccb {}, ccd {}; // ccb[1..8], ccd[1..8]
};

} // namespace game
