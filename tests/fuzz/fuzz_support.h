// What the fuzz targets share: a working folder of their own for the whole process, and the
// input written to a file in it, so the readers take it through the platform's file calls as
// the programs do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Makes a fresh folder under the system's temp folder the working folder (once per process;
// removed when the process ends normally) and returns its path.
const std::string& work_dir();
// Writes the bytes to the file, replacing it (the folders must exist).
void write_file(const std::string& path, std::string_view bytes);
inline std::string_view bytes(const uint8_t* data, size_t size)
{
    return { reinterpret_cast<const char*>(data), size };
}

// A property of the input that must hold broke: report it and stop, as a crash would, so the
// fuzzer keeps the input.
[[noreturn]] void fail(const char* what);

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
