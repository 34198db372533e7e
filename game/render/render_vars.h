// Variables of the game that belong to this subsystem alone (see game/state/shared_vars.h for
// the ones several subsystems share). Every variable starts at zero.
#pragma once

#include <cstdint>

namespace game {

struct RenderVars {
};

} // namespace game
