// A short silent sound for tests that check which sounds a rule plays, written into the test's
// own folder so that tests running side by side never share the file.
#pragma once

#include "platform/platform.h"
#include "temp_dir.h"

namespace testing_support {

pl::Sound silentSound(const TempDir& dir);

} // namespace testing_support
