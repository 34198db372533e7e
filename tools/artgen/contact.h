// Contact sheets of the generated pictures (one PNG per strip, frames numbered) and the kinds
// sheet of the shipped levels.
#pragma once

#include <filesystem>

namespace art {

// Reads runDir/manifest.txt and the pictures it lists; writes the sheets into outDir.
// Returns 0 on success.
int makeContactSheets(const std::filesystem::path& runDir, const std::filesystem::path& outDir);

// The kinds sheet: every plane value the level folders of runDir place, each drawn on a plain
// wall and on a plain background with its name and what it does. Returns 0 on success.
int makeKindsSheet(const std::filesystem::path& runDir, const std::filesystem::path& outPng);

} // namespace art
