// The SDL back end's sounds: SDL2_mixer channels, each sound decoded once and converted to the
// device's format on its first playing. Without a sound device the game plays silence.
#include "platform/sdl/sdl_parts.h"

#include <algorithm>
#include <cstdio>

namespace pl::core::sdl {

// If either step fails, audioReady_ stays false and play, stop and playing do nothing from then
// on.
Mixer::Mixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "%s: no sound device (%s): playing silence\n", programName(), SDL_GetError());
        return;
    }
    // The device is asked for 44100 Hz, signed 16-bit native order, stereo and a 1024-sample
    // buffer. The device may grant another format, so the spec it actually got is read back below.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "%s: no sound device (%s): playing silence\n", programName(), Mix_GetError());
        // The subsystem is shut here, so the destructor, which sees audioReady_ false, does not
        // shut it again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int channels = 0;
    Mix_QuerySpec(&rate_, &format_, &channels);
    channels_ = channels;
    // Mix_AllocateChannels returns the count it really has, and that count is the one kept.
    mixChannels_ = Mix_AllocateChannels(16);
    audioReady_ = true;
}

Mixer::~Mixer()
{
    forgetSounds();
    if (audioReady_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void Mixer::play(int index, Sound snd)
{
    if (!audioReady_)
        return;
    Mix_Chunk* chunk = chunkFor(snd);
    if (!chunk)
        return;
    // The count grows to at least index + 8, or double: index 20 with 16 channels gives max(28,
    // 32) = 32. If fewer come back, the sound is dropped.
    if (index >= mixChannels_) {
        mixChannels_ = Mix_AllocateChannels(std::max(index + 8, mixChannels_ * 2));
        if (index >= mixChannels_)
            return;
    }
    const SoundData* s = sound(snd);
    // -1 loops the chunk until stop halts its channel.
    Mix_PlayChannel(index, chunk, s && s->loop ? -1 : 0);
}

void Mixer::stop(int index)
{
    if (audioReady_ && index < mixChannels_)
        Mix_HaltChannel(index);
}

bool Mixer::playing(int index) { return audioReady_ && index < mixChannels_ && Mix_Playing(index) != 0; }

void Mixer::forgetSounds()
{
    // All channels are halted before their chunks are freed, since a chunk must not be freed while
    // it plays.
    if (audioReady_)
        Mix_HaltChannel(-1);
    for (auto& [h, c] : chunks_)
        if (c.chunk)
            Mix_FreeChunk(c.chunk);
    chunks_.clear();
}

Mix_Chunk* Mixer::chunkFor(Sound snd)
{
    auto it = chunks_.find(snd);
    if (it != chunks_.end())
        return it->second.chunk;
    // The entry is made before decoding, so a sound that fails keeps a null chunk and the lookup
    // above returns that null without decoding again.
    Chunk& c = chunks_[snd];
    SoundData* s = sound(snd);
    if (!s || !decodeSound(*s) || s->samples.empty())
        return nullptr;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(s->samples.data());
    // Each sample is two bytes.
    size_t bytes = s->samples.size() * 2;
    SDL_AudioCVT cvt;
    // A negative r means no conversion exists, 0 means the formats already match, and a positive r
    // means a conversion is needed.
    int r = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, 44100, format_, static_cast<Uint8>(channels_), rate_);
    if (r < 0)
        return nullptr;
    c.bytes.assign(data, data + bytes);
    if (r > 0) {
        // SDL_ConvertAudio works in place and needs len × len_mult bytes. Its result is len_cvt
        // bytes long.
        c.bytes.resize(bytes * static_cast<size_t>(cvt.len_mult) + 16);
        cvt.buf = c.bytes.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0)
            return nullptr;
        c.bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    // Mix_QuickLoad_RAW uses c.bytes in place, so c.bytes must outlive the chunk; forgetSounds
    // frees the chunk before clearing the map.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    // The decoded copy is no longer needed once the device has its own.
    s->samples.clear();
    s->samples.shrink_to_fit();
    return c.chunk;
}

} // namespace pl::core::sdl
