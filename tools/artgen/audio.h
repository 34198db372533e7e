// Sound effects and music loops made in code: small synthesis helpers, the recipe of every
// sound, and writers for 16-bit WAV and OGG Vorbis.
#pragma once

#include <string>
#include <vector>

namespace audio {

constexpr int kRate = 22050; // mono; plenty for the game's effects and loops

using Samples = std::vector<float>;

// The recipes, by file name without folder ("boom.wav", "intro.ogg").
Samples makeSound(const std::string& name);
// Music loops: the end flows into the start with no click.
Samples makeMusic(const std::string& name);

// Writers. WAV: 16-bit PCM mono. OGG: Vorbis, a fixed stream serial so the bytes repeat.
bool writeWav(const std::string& path, const Samples& s);
bool writeOgg(const std::string& path, const Samples& s);

} // namespace audio
