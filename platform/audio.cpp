// Sounds and channels. Sounds are checked when loaded and decoded on first play, so a run
// without a sound device (the tests) never pays for them, and a sound never played takes no
// memory.
// Samples are kept as 16-bit stereo at 44.1 kHz; the sound device plays them on its channels.
#include "platform/core.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace pl {

namespace core {

    namespace {
        // All stored samples share one format: convert turns any source into 16-bit system-order
        // samples with 2 channels at 44100 Hz.
        constexpr int RATE = 44100;
        constexpr int CHANNELS = 2;

        // Handles count up from 1 and are not reused until resetAudio, so 0 can stand for "no
        // sound" in every return.
        std::map<Sound, SoundData> sounds;
        Sound nextSound = 1;

        // slots[i] is channel i + 1. The vector only grows, so a channel number stays valid until
        // resetAudio.
        struct Slot {
            bool reserved = false; // from AllocChannel: never taken by a PlaySound without channel
        };
        std::vector<Slot> slots;

        // Converts interleaved samples of any SDL format into 16-bit stereo at 44.1 kHz.
        bool convert(SDL_AudioFormat format, int channels, int rate, const uint8_t* data, size_t bytes,
            std::vector<int16_t>& out)
        {
            SDL_AudioCVT cvt;
            int r = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, CHANNELS, RATE);
            if (r < 0)
                return false;
            cvt.len = static_cast<int>(bytes);
            // SDL converts in place, so the buffer must hold bytes times len_mult, with the source
            // copied in first.
            std::vector<uint8_t> buf(bytes * static_cast<size_t>(cvt.len_mult) + 16);
            std::memcpy(buf.data(), data, bytes);
            cvt.buf = buf.data();
            // r == 0 means the formats already match and no conversion is built, so the copied
            // bytes are the result and outBytes is bytes.
            if (r > 0 && SDL_ConvertAudio(&cvt) != 0)
                return false;
            size_t outBytes = r > 0 ? static_cast<size_t>(cvt.len_cvt) : bytes;
            // Each sample is 2 bytes: 1000 bytes give 500 samples, and an odd trailing byte is
            // dropped.
            out.resize(outBytes / 2);
            std::memcpy(out.data(), buf.data(), out.size() * 2);
            return true;
        }

        // With checkOnly set, this only asks SDL whether a conversion can be built, so the WAV is
        // read but no samples are kept.
        bool decodeWav(SoundData& s, bool checkOnly)
        {
            SDL_AudioSpec wav;
            Uint8* data = nullptr;
            Uint32 len = 0;
            if (!SDL_LoadWAV(s.path.c_str(), &wav, &data, &len))
                return false;
            SDL_AudioCVT cvt;
            bool ok = checkOnly
                ? SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, CHANNELS, RATE) >= 0
                : convert(wav.format, wav.channels, wav.freq, data, len, s.samples);
            SDL_FreeWAV(data);
            return ok;
        }

        // With headerOnly set, this opens the stream and checks that channels and rate are above 0
        // without reading any audio.
        bool decodeOgg(SoundData& s, bool headerOnly)
        {
            FILE* f = std::fopen(s.path.c_str(), "rb");
            if (!f)
                return false;
            OggVorbis_File vf;
            if (ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
                std::fclose(f);
                return false;
            }
            vorbis_info* info = ov_info(&vf, -1);
            bool ok = info && info->channels > 0 && info->rate > 0;
            if (ok && !headerOnly) {
                std::vector<uint8_t> pcm;
                char buf[16384];
                int section = 0;
                for (;;) {
                    // The arguments ask for system byte order, 2-byte words and signed samples,
                    // matching AUDIO_S16SYS. OV_HOLE, a gap in the stream, is skipped; any other
                    // negative value fails the decode; 0 ends the stream.
                    long n = ov_read(&vf, buf, sizeof buf, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
                    if (n == OV_HOLE)
                        continue;
                    if (n < 0) {
                        ok = false;
                        break;
                    }
                    if (n == 0)
                        break;
                    pcm.insert(pcm.end(), buf, buf + n);
                }
                if (ok)
                    ok = convert(
                        AUDIO_S16SYS, info->channels, static_cast<int>(info->rate), pcm.data(), pcm.size(), s.samples);
            }
            ov_clear(&vf); // closes the file too
            return ok;
        }
    } // namespace

    SoundData* sound(Sound handle)
    {
        auto it = sounds.find(handle);
        return it == sounds.end() ? nullptr : &it->second;
    }

    // A sound is decoded at most once: success or failure is remembered, so a broken file is not
    // read again on every play.
    bool decodeSound(SoundData& s)
    {
        if (s.decoded)
            return true;
        if (s.decodeFailed)
            return false;
        bool ok = s.ogg ? decodeOgg(s, false) : decodeWav(s, false);
        s.decoded = ok;
        s.decodeFailed = !ok;
        return ok;
    }

    // Drops every sound and channel and starts handles again at 1. A handle from before this call
    // is then unknown, and PlaySound returns 0 for it.
    void resetAudio()
    {
        sounds.clear();
        slots.clear();
        nextSound = 1;
    }

} // namespace core

using namespace core;

// Returns 0 when FileType does not report a file (1), when the file cannot be opened or when its
// header check fails; otherwise it returns a new handle. No samples are read here.
Sound LoadSound(const std::string& path, int flags)
{
    if (FileType(path) != 1)
        return 0;
    SoundData s;
    s.path = ResolvePath(path);
    s.loop = (flags & 1) != 0;
    // The content decides, not the name: an OGG stream starts with "OggS".
    char magic[4] = {};
    if (FILE* f = std::fopen(s.path.c_str(), "rb")) {
        size_t n = std::fread(magic, 1, 4, f);
        std::fclose(f);
        // A file shorter than 4 bytes counts as WAV, and SDL_LoadWAV then decides whether it
        // loads.
        s.ogg = n == 4 && std::memcmp(magic, "OggS", 4) == 0;
    } else {
        return 0;
    }
    bool ok = s.ogg ? decodeOgg(s, true) : decodeWav(s, true);
    if (!ok)
        return 0;
    Sound h = nextSound++;
    sounds.emplace(h, std::move(s));
    return h;
}

// Reuses the first unreserved slot that is silent, otherwise appends a new one. For example, with
// slots [reserved, unreserved and playing, unreserved and silent] it returns channel 3.
Channel AllocChannel()
{
    Driver& b = backend();
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].reserved && !b.playing(static_cast<int>(i))) {
            slots[i].reserved = true;
            return static_cast<Channel>(i + 1);
        }
    slots.push_back(Slot { true });
    return static_cast<Channel>(slots.size());
}

Channel PlaySound(Sound snd, Channel channel)
{
    if (!sound(snd))
        return 0;
    Driver& b = backend();
    int index;
    // An explicit channel, reserved or not, is stopped and then played again. A number outside
    // 1..slots.size() is refused with 0.
    if (channel != 0) {
        if (channel < 1 || channel > static_cast<int>(slots.size()))
            return 0;
        index = channel - 1;
        b.stop(index);
    } else {
        // With channel 0, the first unreserved silent slot is taken, otherwise a new unreserved
        // slot is appended. Reserved slots are never picked here.
        index = -1;
        for (size_t i = 0; i < slots.size() && index < 0; ++i)
            if (!slots[i].reserved && !b.playing(static_cast<int>(i)))
                index = static_cast<int>(i);
        if (index < 0) {
            slots.push_back(Slot {});
            index = static_cast<int>(slots.size()) - 1;
        }
    }
    b.play(index, snd);
    recordPlayed(snd, index + 1);
    return index + 1;
}

void StopChannel(Channel channel)
{
    // Channel 0 and numbers past the last slot are ignored, as they are in ChannelPlaying.
    if (channel < 1 || channel > static_cast<int>(slots.size()))
        return;
    backend().stop(channel - 1);
}

bool ChannelPlaying(Channel channel)
{
    if (channel < 1 || channel > static_cast<int>(slots.size()))
        return false;
    return backend().playing(channel - 1);
}

} // namespace pl
