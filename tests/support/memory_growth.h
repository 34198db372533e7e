// How much memory some code takes at its peak, for tests that a reader stays bounded
// whatever its input.
#pragma once

#include <functional>

namespace testing_support {

// Runs `work` in a child process and gives how far the child's peak resident memory rose above
// what it held at the start, in bytes; -1 when the child did not end normally.
long long peakMemoryGrowth(const std::function<void()>& work);

} // namespace testing_support
