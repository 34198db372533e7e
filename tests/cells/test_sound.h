// A short silent sound, loaded once, for tests that check which sounds a rule plays.
#pragma once

#include "platform/platform.h"

namespace cells_test {

pl::Sound testSound();

} // namespace cells_test
