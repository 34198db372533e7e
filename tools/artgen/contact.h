// Contact sheets of the generated pictures (one PNG per strip, frames numbered).
#pragma once

#include <filesystem>

namespace art {

// Reads runDir/manifest.txt and the pictures it lists; writes the sheets into outDir.
// Returns 0 on success.
int makeContactSheets(const std::filesystem::path& runDir, const std::filesystem::path& outDir);

} // namespace art
