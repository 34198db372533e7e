/*
 * Synthesises the game's sound effects and music loops as mono float sample buffers, then writes
 * them out as 16-bit PCM WAV or Ogg Vorbis files. makeSound picks a recipe by file name and layers
 * oscillator, filtered-noise and formant "syllable" voices into a silence buffer sized to the
 * effect. makeMusic builds looping tracks through the Loop helper, which wraps notes past the end
 * back to the start. Both pass their buffers through finish, which removes the offset, fades the
 * ends and normalises the peak before the buffer reaches writeWav or writeOgg.
 */
#include "audio.h"

#include "canvas.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace audio {

namespace {

    constexpr double kTwoPi = 6.283185307179586;

    // Zero-filled buffer of seconds × kRate samples, truncated toward zero; every recipe starts
    // from one of these and mixes voices into it.
    Samples silence(double seconds) { return Samples(size_t(seconds * kRate), 0.0f); }

    // An oscillator whose frequency follows f(t); wave: 0 sine, 1 square, 2 saw, 3 triangle.
    void tone(Samples& out, double start, double len, const std::function<double(double)>& freq, int wave,
        const std::function<double(double)>& amp)
    {
        // Phase is kept in cycles, from 0 up to but not including 1. Each sample advances it by
        // freq/kRate, so a frequency that changes over time glides smoothly instead of jumping in
        // phase.
        double phase = 0;
        size_t s0 = size_t(start * kRate), n = size_t(len * kRate);
        // Voices add into out rather than overwrite it, and any part that runs past the end of the
        // buffer is dropped.
        for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            // t is measured from the start of this voice, not from the buffer, so envelopes such
            // as decay(k) begin at 1 when the voice begins.
            double t = double(i) / kRate;
            phase += freq(t) / kRate;
            phase -= std::floor(phase);
            double v;
            switch (wave) {
            case 1:
                v = phase < 0.5 ? 0.7 : -0.7;
                break;
            case 2:
                v = (2 * phase - 1) * 0.8;
                break;
            case 3:
                // Triangle: at phase 0 this gives 1, at 0.5 it gives -1, and at 0.25 it gives 0.
                v = 4 * std::fabs(phase - 0.5) - 1;
                break;
            default:
                v = std::sin(kTwoPi * phase);
                break;
            }
            out[s0 + i] += float(v * amp(t));
        }
    }

    // White noise through a one-pole low-pass whose cut-off follows cut(t) (Hz).
    void noise(Samples& out, double start, double len, const std::function<double(double)>& cut,
        const std::function<double(double)>& amp, uint32_t seed)
    {
        art::Rand r(seed);
        double y = 0;
        size_t s0 = size_t(start * kRate), n = size_t(len * kRate);
        for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
            double t = double(i) / kRate;
            // One-pole coefficient a = 1 - exp(-2π·cut/kRate). A higher cut-off pushes a toward 1,
            // so y follows the raw noise more closely and the sound is brighter.
            double a = 1 - std::exp(-kTwoPi * cut(t) / kRate);
            y += a * (r.range(-1, 1) - y);
            // The low-pass lowers the level of the noise, so the extra ×1.6 brings it closer to
            // the level of the tone voices.
            out[s0 + i] += float(y * amp(t) * 1.6);
        }
    }

    auto decay(double k) { return [k](double t) { return std::exp(-t * k); }; }
    auto constant(double v) { return [v](double) { return v; }; }
    auto sweep(double a, double b, double len)
    {
        // Linear ramp from a to b over len seconds, after which it holds b.
        return [=](double t) { return a + (b - a) * std::min(1.0, t / len); };
    }
    auto expSweep(double a, double b, double len)
    {
        // Exponential glide that reaches b at len and then holds there. For example, expSweep(90,
        // 35, 0.5) at t = 0.25 gives 90·√(35/90) ≈ 56 Hz. a must be nonzero.
        return [=](double t) { return a * std::pow(b / a, std::min(1.0, t / len)); };
    }
    // Rises in `att` seconds, then falls to 0 at `len`.
    auto swell(double att, double len)
    {
        // Triangular envelope. With att = 0.05 and len = 0.45, the value is 0.5 at 0.025 s, 1 at
        // 0.05 s, 0.5 at 0.25 s and 0 from 0.45 s on.
        return [=](double t) { return t < att ? t / att : std::max(0.0, 1 - (t - att) / (len - att)); };
    }

    // A voice-like syllable: a buzzing source through two vowel resonances.
    void syllable(Samples& out, double start, double len, double pitch0, double pitch1, double f1, double f2,
        double f1b, double f2b)
    {
        // The source gets one spare sample so the rounded-down voice length always fits. It is
        // filtered as a whole and then placed at start.
        Samples src(size_t(len * kRate) + 1, 0.0f);
        // The source is a saw wave gliding from pitch0 to pitch1, with a 30 ms attack.
        tone(src, 0, len, sweep(pitch0, pitch1, len), 2, swell(0.03, len));
        struct Res {
            double y1 = 0, y2 = 0;
            double run(double x, double f, double bw)
            {
                // Two-pole resonator. The pole radius r comes from the bandwidth in Hz, and the
                // pole angle comes from the centre frequency f. The (1 - r) input gain keeps the
                // peak level roughly steady as r changes.
                double r = std::exp(-M_PI * bw / kRate);
                double c = 2 * r * std::cos(kTwoPi * f / kRate);
                double y = (1 - r) * x + c * y1 - r * r * y2;
                y2 = y1;
                y1 = y;
                return y;
            }
        } a, b;
        size_t s0 = size_t(start * kRate);
        for (size_t i = 0; i < src.size() && s0 + i < out.size(); ++i) {
            // t is normalised here from 0 to 1 across the syllable, unlike tone's seconds, so the
            // resonances glide from f1/f2 to f1b/f2b over the syllable's full length.
            double t = double(i) / src.size();
            double x = src[i];
            // The first resonance is narrower (90 Hz) and weighted 4; the second is 120 Hz wide
            // and weighted 3.
            out[s0 + i] += float((a.run(x, f1 + (f1b - f1) * t, 90) * 4 + b.run(x, f2 + (f2b - f2) * t, 120) * 3));
        }
    }

    // Fades the ends, removes any offset, and scales the peak to `peak` (below full scale).
    void finish(Samples& s, double peak = 0.85)
    {
        double mean = 0;
        for (float v : s)
            mean += v;
        // The max keeps an empty buffer from dividing by zero. With no samples, every loop below
        // then does nothing.
        mean /= std::max<size_t>(1, s.size());
        for (float& v : s)
            v -= float(mean);
        // The fade-in is 3 ms but never more than a quarter of the buffer, and the fade-out is 20
        // ms but never more than a third, so short sounds still keep some body. The final sample
        // always ends at 0.
        size_t fin = std::min<size_t>(s.size() / 4, size_t(0.003 * kRate));
        size_t fout = std::min<size_t>(s.size() / 3, size_t(0.02 * kRate));
        for (size_t i = 0; i < fin; ++i)
            s[i] *= float(i) / fin;
        for (size_t i = 0; i < fout; ++i)
            s[s.size() - 1 - i] *= float(i) / fout;
        float m = 0;
        for (float v : s)
            m = std::max(m, std::fabs(v));
        // A buffer that is entirely silent is left as it is, which avoids dividing by zero.
        if (m > 0)
            for (float& v : s)
                v *= float(peak / m);
    }

} // namespace

Samples makeSound(const std::string& name)
{
    Samples s;
    // Each branch sets the buffer length and the voices for one effect name. Unknown names fall
    // through to a 0.1 s 440 Hz sine blip.
    if (name == "boom.wav") {
        s = silence(0.8);
        noise(s, 0, 0.8, expSweep(4000, 150, 0.6), decay(5), 1);
        tone(s, 0, 0.6, expSweep(90, 35, 0.5), 0, decay(6));
    } else if (name == "shag.wav") {
        s = silence(0.08);
        noise(s, 0, 0.08, constant(1800), decay(60), 2);
        tone(s, 0, 0.06, expSweep(160, 90, 0.06), 0, decay(50));
        // This effect is normalised here to its own lower peak and returns early, so it skips the
        // default 0.85 normalisation at the end.
        finish(s, 0.45);
        return s;
    } else if (name == "teleport.wav") {
        s = silence(0.8);
        // Exponential rise from 300 Hz to 1500 Hz over 0.8 s, with an 18 Hz vibrato of ±4% on top.
        tone(s, 0, 0.8, [](double t) { return 300 * std::pow(5.0, t / 0.8) * (1 + 0.04 * std::sin(kTwoPi * 18 * t)); }, 0,
            swell(0.5, 0.8));
        tone(s, 0, 0.8, [](double t) { return 600 * std::pow(5.0, t / 0.8); }, 3,
            [](double t) { return 0.3 * std::max(0.0, 1 - t / 0.8); });
    } else if (name == "prizemlenie.wav") {
        s = silence(0.18);
        tone(s, 0, 0.18, expSweep(110, 45, 0.15), 0, decay(22));
        noise(s, 0, 0.12, constant(900), decay(40), 3);
        finish(s, 0.6);
        return s;
    } else if (name == "slowa1.wav") { // the respawn call: "here again"
        s = silence(0.65);
        syllable(s, 0.0, 0.25, 170, 190, 500, 900, 700, 1200);
        syllable(s, 0.3, 0.33, 200, 160, 750, 1250, 450, 850);
    } else if (name == "slowa2.wav") { // weapon pick-up: arpeggio and "power"
        s = silence(0.6);
        // Four fixed square-wave notes, 60 ms apart, each ringing for 180 ms, so the notes overlap
        // before the syllable at 0.28 s.
        const double notes[] = { 523.3, 659.3, 784.0, 1046.5 };
        for (int i = 0; i < 4; ++i)
            tone(s, i * 0.06, 0.18, constant(notes[i]), 1, decay(14));
        syllable(s, 0.28, 0.3, 180, 150, 700, 1100, 500, 900);
    } else if (name == "slowa3.wav") { // checkpoint: a rising three-part call
        s = silence(0.7);
        syllable(s, 0.0, 0.18, 180, 190, 400, 2000, 450, 1900);
        syllable(s, 0.2, 0.18, 200, 210, 700, 1100, 700, 1100);
        syllable(s, 0.4, 0.26, 230, 260, 500, 900, 400, 800);
    } else if (name == "pushka1.wav") {
        s = silence(0.3);
        noise(s, 0, 0.3, expSweep(3000, 300, 0.25), decay(14), 4);
        tone(s, 0, 0.2, expSweep(220, 70, 0.2), 1, decay(18));
    } else if (name == "sound_weapon1.wav") {
        s = silence(0.14);
        tone(s, 0, 0.14, expSweep(1400, 300, 0.14), 1, decay(20));
    } else if (name == "sound_weapon2.wav") {
        s = silence(0.2);
        tone(s, 0, 0.09, expSweep(1000, 250, 0.09), 2, decay(25));
        tone(s, 0.09, 0.1, expSweep(900, 220, 0.1), 2, decay(25));
    } else if (name == "sound_weapon3.wav") {
        s = silence(0.26);
        // Frequency wobbles ±200 Hz at 30 Hz while falling by 600 Hz per second, from about 500 Hz
        // down to about 344 Hz at 0.26 s.
        tone(s, 0, 0.26, [](double t) { return 500 + 200 * std::sin(kTwoPi * 30 * t) - 600 * t; }, 3, decay(10));
    } else if (name == "sound_weapon4.wav") {
        s = silence(0.32);
        tone(s, 0, 0.32, expSweep(240, 70, 0.3), 2, decay(9));
        noise(s, 0, 0.2, constant(2500), decay(20), 5);
    } else if (name == "sound_weapon6.wav") {
        s = silence(0.45);
        // Three saw waves, each rising by a factor of 1 + t, so by 0.45 s each is 1.45 times its
        // starting pitch.
        for (double f : { 220.0, 330.0, 440.0 })
            tone(s, 0, 0.45, [f](double t) { return f * (1 + t); }, 2, swell(0.05, 0.45));
        noise(s, 0, 0.45, constant(6000), [](double t) { return 0.3 * std::max(0.0, 1 - t / 0.45); }, 6);
    } else if (name == "exit.wav") {
        s = silence(0.36);
        tone(s, 0, 0.16, constant(660), 3, decay(8));
        tone(s, 0.17, 0.19, constant(440), 3, decay(8));
    } else if (name == "nogi1.wav") { // a walker stops to take aim
        s = silence(0.3);
        tone(s, 0, 0.1, constant(880), 1, constant(0.8));
        tone(s, 0.15, 0.1, constant(880), 1, constant(0.8));
    } else if (name == "nogi2.wav") {
        s = silence(0.18);
        tone(s, 0, 0.18, expSweep(1600, 450, 0.18), 2, decay(14));
    } else if (name == "chip.wav") {
        s = silence(0.4);
        tone(s, 0, 0.4, constant(1318.5), 0, decay(9));
        tone(s, 0.07, 0.33, constant(1975.5), 0, decay(10));
        // A quiet third tone with a fast decay adds a short bright attack above the two main
        // tones.
        tone(s, 0, 0.4, constant(2637), 0, [](double t) { return 0.3 * std::exp(-t * 14); });
    } else if (name == "swistulka1.wav") { // the flyer whistles as it stops
        s = silence(0.4);
        tone(s, 0, 0.4, [](double t) { return (800 + 2000 * t) * (1 + 0.02 * std::sin(kTwoPi * 12 * t)); }, 0,
            swell(0.05, 0.4));
    } else if (name == "swistulka2.wav") { // and its bomb whistles down
        s = silence(0.55);
        tone(s, 0, 0.55, expSweep(1600, 400, 0.55), 0, swell(0.03, 0.55));
    } else if (name == "prig.wav") {
        s = silence(0.16);
        tone(s, 0, 0.16, expSweep(240, 620, 0.16), 1, decay(10));
    } else {
        s = silence(0.1);
        tone(s, 0, 0.1, constant(440), 0, decay(20));
    }
    // Every branch that does not return early is normalised to the 0.85 peak here.
    finish(s);
    return s;
}

namespace {

    // A loop of `bars` 4/4 bars at `bpm`; notes past the end wrap to the start, so the loop is
    // seamless.
    struct Loop {
        Samples s;
        double beat;
        // Length is bars × 4 beats × 60/bpm seconds. For example, 8 bars at 120 bpm is 32 beats ×
        // 0.5 s = 16 s.
        explicit Loop(int bars, double bpm)
            : s(size_t(bars * 4 * 60.0 / bpm * kRate), 0.0f)
            , beat(60.0 / bpm)
        {
        }
        void note(double atBeat, double beats, double freq, int wave, double vol, double release = 6)
        {
            // Note start and length are given in beats and converted to samples using the beat
            // length in seconds.
            size_t n = size_t(beats * beat * kRate), s0 = size_t(atBeat * beat * kRate);
            double phase = 0;
            for (size_t i = 0; i < n; ++i) {
                double t = double(i) / kRate;
                phase += freq / kRate;
                phase -= std::floor(phase);
                double v = wave == 0 ? std::sin(kTwoPi * phase)
                    : wave == 1      ? (phase < 0.5 ? 0.5 : -0.5)
                    : wave == 2      ? (2 * phase - 1) * 0.6
                                     : 4 * std::fabs(phase - 0.5) - 1;
                // Envelope: a 5 ms linear attack, an exponential decay at rate release, and a 10
                // ms linear taper before the note's end, so a cut-off note does not click.
                double env = std::min(1.0, t / 0.005) * std::exp(-t * release) * std::min(1.0, double(n - i) / (0.01 * kRate));
                // The index wraps modulo the loop length, so a note that runs past the end
                // continues at the start and the loop repeats without a gap.
                s[(s0 + i) % s.size()] += float(v * env * vol);
            }
        }
        void kick(double atBeat, double vol)
        {
            size_t n = size_t(0.25 * kRate), s0 = size_t(atBeat * beat * kRate);
            double phase = 0;
            for (size_t i = 0; i < n; ++i) {
                double t = double(i) / kRate;
                // Kick drum: pitch drops from 150 Hz toward 50 Hz, then fades out over 0.25 s. The
                // last 200 samples taper to zero.
                phase += (50 + 100 * std::exp(-t * 30)) / kRate;
                s[(s0 + i) % s.size()] += float(std::sin(kTwoPi * phase) * std::exp(-t * 12) * vol * std::min(1.0, double(n - i) / 200));
            }
        }
        void hat(double atBeat, double vol, uint32_t seed)
        {
            art::Rand r(seed);
            size_t n = size_t(0.06 * kRate), s0 = size_t(atBeat * beat * kRate);
            double prev = 0;
            for (size_t i = 0; i < n; ++i) {
                double x = r.range(-1, 1);
                // Subtracting the previous noise sample makes a crude high-pass. Each hat draws
                // from its own seed, so every hit is reproducible.
                double hp = x - prev;
                prev = x;
                s[(s0 + i) % s.size()] += float(hp * std::exp(-double(i) / kRate * 60) * vol * std::min(1.0, double(n - i) / 100));
            }
        }
    };

    // Equal-tempered MIDI pitch, where note 69 is 440 Hz. For example, midi(57) = 220 Hz and
    // midi(60) ≈ 261.6 Hz.
    double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

} // namespace

Samples makeMusic(const std::string& name)
{
    // Names other than these two fall through to the ending track below.
    if (name == "intro.ogg") {
        // Title: a minor arpeggio over a walking bass, 8 bars at 120 bpm (16 s).
        Loop l(8, 120);
        // Each row holds the three chord tones for one bar, and each chord lasts two bars.
        const int chords[8][3] = { { 57, 60, 64 }, { 57, 60, 64 }, { 53, 57, 60 }, { 53, 57, 60 }, { 50, 53, 57 },
            { 50, 53, 57 }, { 52, 56, 59 }, { 52, 56, 59 } };
        for (int bar = 0; bar < 8; ++bar) {
            const int* c = chords[bar];
            for (int i = 0; i < 8; ++i)
                l.note(bar * 4 + i * 0.5, 0.45, midi(c[i % 3] + 12 * (i / 3 % 2)), 1, 0.12, 5);
            // Bass plays the root an octave down on beat 1, then a fourth below the root on beat
            // 3.
            l.note(bar * 4, 1.9, midi(c[0] - 12), 3, 0.35, 1.5);
            l.note(bar * 4 + 2, 1.9, midi(c[0] - 5), 3, 0.3, 1.5);
            for (int b = 0; b < 4; ++b) {
                l.kick(bar * 4 + b, b % 2 ? 0.25 : 0.4);
                // Seeds are bar × 8 + b, so each hat within a track gets a different seed.
                l.hat(bar * 4 + b + 0.5, 0.12, uint32_t(bar * 8 + b));
            }
            // A sustained sine pad is placed on every other bar and lasts 7.8 beats, almost two
            // bars.
            if (bar % 2 == 0)
                l.note(bar * 4, 7.8, midi(c[2] + 12), 0, 0.08, 0.3);
        }
        finish(l.s, 0.8);
        return l.s;
    }
    if (name == "quorvin_endlevel.ogg") {
        // Next level: a bright major loop, 4 bars at 120 bpm (8 s).
        Loop l(4, 120);
        const int melody[16] = { 72, 76, 79, 84, 83, 79, 76, 79, 77, 81, 84, 81, 79, 76, 74, 76 };
        const int bass[4] = { 48, 53, 55, 48 };
        // One melody note on each of the 16 beats of the loop.
        for (int i = 0; i < 16; ++i)
            l.note(i, 0.9, midi(melody[i]), 1, 0.13, 4);
        for (int bar = 0; bar < 4; ++bar) {
            for (int b = 0; b < 4; ++b) {
                // Bass alternates between the bar's root and the fifth above it (+7 semitones).
                l.note(bar * 4 + b, 0.45, midi(bass[bar] + (b % 2 ? 7 : 0)), 3, 0.35, 3);
                l.kick(bar * 4 + b, 0.3);
                l.hat(bar * 4 + b + 0.5, 0.1, uint32_t(100 + bar * 4 + b));
            }
            // Two pad tones, two octaves above the bass root and a major third above that (+24 and
            // +28 semitones).
            l.note(bar * 4, 3.9, midi(bass[bar] + 24), 0, 0.07, 0.4);
            l.note(bar * 4, 3.9, midi(bass[bar] + 28), 0, 0.06, 0.4);
        }
        finish(l.s, 0.8);
        return l.s;
    }
    // Ending: a calm pad with a slow melody, 6 bars at 90 bpm (16 s).
    Loop l(6, 90);
    const int roots[6] = { 48, 55, 57, 53, 48, 55 };
    const int tune[12] = { 76, 74, 72, 74, 76, 79, 81, 79, 77, 76, 74, 72 };
    for (int bar = 0; bar < 6; ++bar) {
        int r = roots[bar];
        // Each bar's pad is a chord of root, fifth, octave and major tenth above the root.
        for (int k : { 0, 7, 12, 16 })
            l.note(bar * 4, 3.95, midi(r + k), 0, 0.07, 0.35);
        l.note(bar * 4, 3.9, midi(r - 12), 3, 0.25, 0.6);
        // Each bar plays two tune notes, two beats apart, taken in order from the twelve-entry
        // tune.
        l.note(bar * 4, 1.9, midi(tune[bar * 2]), 3, 0.12, 1.2);
        l.note(bar * 4 + 2, 1.9, midi(tune[bar * 2 + 1]), 3, 0.12, 1.2);
    }
    finish(l.s, 0.8);
    return l.s;
}

bool writeWav(const std::string& path, const Samples& s)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) };
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = { uint8_t(v), uint8_t(v >> 8) };
        std::fwrite(b, 1, 2, f);
    };
    // Each mono sample takes 2 bytes. The RIFF size field is the data size plus the 36 header
    // bytes that follow it.
    uint32_t bytes = uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    // Byte rate and block align for 16-bit mono audio: 2 bytes per frame.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float v : s)
        u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return std::fclose(f) == 0;
}

bool writeOgg(const std::string& path, const Samples& s)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // VBR quality 0.3 for a single channel at kRate. On failure, everything set up so far is
    // released and false is returned.
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // The TITLE tag is the part of the path after the last '/'. If there is no '/', npos + 1 wraps
    // to 0 and the whole path is used.
    vorbis_comment_add_tag(&vc, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51564e31); // fixed serial: the same run gives the same bytes
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    bool ok = true;
    // ok stays false after the first short write, and the && then skips all later writes.
    auto writePage = [&](const ogg_page& p) {
        ok = ok && std::fwrite(p.header, 1, size_t(p.header_len), f) == size_t(p.header_len);
        ok = ok && std::fwrite(p.body, 1, size_t(p.body_len), f) == size_t(p.body_len);
    };
    // The three header packets are flushed onto their own pages, so the audio data begins on a
    // fresh page.
    while (ogg_stream_flush(&os, &og))
        writePage(og);
    const size_t chunk = 1024;
    // Samples are fed to the encoder in chunks of 1024. One more pass with n == 0 tells the
    // encoder the stream has ended and lets it output the remaining blocks. For an empty buffer,
    // this is the first pass.
    for (size_t pos = 0;; pos += chunk) {
        size_t n = pos < s.size() ? std::min(chunk, s.size() - pos) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                buf[0][i] = s[pos + i];
            vorbis_analysis_wrote(&vd, int(n));
        }
        // Each full block the encoder outputs is analysed and sent through the bitrate manager,
        // and the resulting packets are written out page by page.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    writePage(og);
            }
        }
        if (n == 0)
            break;
    }
    // This flush writes the last partial page, which pageout holds back.
    while (ogg_stream_flush(&os, &og))
        writePage(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Returns true only if the file closed cleanly and every page was written in full.
    return std::fclose(f) == 0 && ok;
}

} // namespace audio
