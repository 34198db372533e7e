/*
 * Writes a short silent WAV file into the test's folder and loads it through the platform layer,
 * so each test gets its own file.
 */
#include "silent_sound.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace testing_support {

namespace {
    void put32(std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
    void put16(std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }
} // namespace

pl::Sound silentSound(const TempDir& dir)
{
    // 100 samples of silence, 8-bit mono PCM.
    const std::filesystem::path path = dir.path() / "silence.wav";
    {
        // The stream lives only inside this block, so it is closed and every byte is written
        // before LoadSound opens the file.
        std::ofstream out(path, std::ios::binary);
        const uint32_t samples = 100;
        out.write("RIFF", 4);
        // The RIFF size counts every byte after its own field: 4 for "WAVE", 24 for the fmt chunk,
        // 8 for the data header and 100 samples, which makes 136.
        put32(out, 36 + samples);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1); // PCM
        put16(out, 1); // mono
        put32(out, 22050); // rate
        put32(out, 22050); // bytes per second
        put16(out, 1); // block align
        put16(out, 8); // bits
        out.write("data", 4);
        put32(out, samples);
        // 8-bit PCM samples are unsigned, so 128 is the zero level.
        const std::string silence(samples, static_cast<char>(128));
        out.write(silence.data(), samples);
    }
    return pl::LoadSound(path.string());
}

} // namespace testing_support
