// Variables of the game that belong to this subsystem alone (see game/state/shared_vars.h for
// the ones several subsystems share). Every variable starts at zero.
#pragma once

#include "game/rooms/state_folder.h"

#include <cstdint>

namespace game {

struct RoomVars {
    // Slide speeds, pixels per frame; they keep their last values while no slide runs.
    int32_t ikranx_speed = 0, ikrany_speed = 0;
    // 1 once the slide-mode capture of a teleport's frame 16 has been taken, so the frame after
    // it runs on and the hero arrives; back to 0 when the teleport leaves frame 16.
    int32_t tele_grab_done = 0;
    // Files of the three room-state folders known to hold zeros (first, second, third family).
    roomstate::KnownZero known_zero1, known_zero2, known_zero3;
};

} // namespace game
