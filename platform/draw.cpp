// The software renderer both back ends share: frames are drawn into the back buffer scaled
// about their handle, sampled bilinearly (filtered pictures, clamped to the frame so strip
// neighbours never bleed in) or by nearest texel, and combined by the blend mode: masked
// (texel alpha >= 0.5 drawn opaque, else skipped), solid (copied) or alpha (source over).
//
// A draw is axis aligned, so each destination column maps to the same texels in every row: the
// mapping is worked out once per column and once per row (and kept for the next draw at the
// same place, scale and size, as the cells of a room's planes are drawn), and the inner loops
// only fetch and mix, four pixels at a time where the machine has SSE2. Pictures are kept once,
// as loaded; filtering and alpha blending premultiply the texels they read on the way. A filtered
// picture drawn alpha-blended at the same place and scale frame after frame (a room's cells) is
// also kept as drawn, scaled and premultiplied, in a small bounded store, so later frames only
// blend it; the pixels are the same either way.
#include "platform/core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QV_AVX2 1
#else
#define QV_AVX2 0
#endif

namespace pl {

namespace core {

    namespace {

        // Where the destination pixels of one axis take their texels from.
        struct Axis {
            int d0 = 0, d1 = 0; // destination pixels [d0, d1)
            std::vector<int> i0, i1; // texel indices per destination pixel
            std::vector<uint32_t> w; // weight of i1, 0 .. 256 (bilinear)
            std::vector<uint16_t> w4; // the same, once per channel (vector mixing)
            bool weighted = false; // some weight is not 0
            bool straight = false; // i0 steps by one texel per pixel (a copy of a run)
            std::vector<uint8_t> run8; // per block of eight pixels: i0 and i1 each step by one
            int lo = 0, hi = 0; // smallest i0 and largest i1
            uint64_t pattern = 0; // names the content i0, i1, w (0: not named yet)
        };

        // floor and lround as the standard library gives them, for the values a draw meets.
        inline double floorOf(double v)
        {
            if (!(v > -1e9 && v < 1e9))
                return std::floor(v);
            double t = static_cast<double>(static_cast<int64_t>(v));
            return v < t ? t - 1.0 : t;
        }
        inline uint32_t roundHalfUp(double v) // v >= 0
        {
            double t = static_cast<double>(static_cast<int64_t>(v));
            return static_cast<uint32_t>(t) + (v - t >= 0.5 ? 1u : 0u);
        }

        // Texel indices and weights of destination pixel k, sampling the texel coordinate u.
        void sampleAt(Axis& a, size_t k, double u, int texels, bool bilinear)
        {
            if (bilinear) {
                double t = u - 0.5;
                double fl = floorOf(t);
                int i = static_cast<int>(std::clamp(fl, -2.0, static_cast<double>(texels) + 1.0));
                uint32_t w = roundHalfUp((t - fl) * 256.0);
                if (w >= 256) {
                    w = 0;
                    ++i;
                }
                a.i0[k] = std::clamp(i, 0, texels - 1);
                a.i1[k] = std::clamp(i + 1, 0, texels - 1);
                a.w[k] = a.i0[k] == a.i1[k] ? 0 : w;
                a.weighted |= a.w[k] != 0;
            } else {
                double fl = std::clamp(floorOf(u), -1.0, static_cast<double>(texels));
                a.i0[k] = std::clamp(static_cast<int>(fl), 0, texels - 1);
                a.i1[k] = a.i0[k];
                a.w[k] = 0;
            }
        }

        void resizeAxis(Axis& a, size_t n)
        {
            a.i0.resize(n);
            a.i1.resize(n);
            a.w.resize(n);
            a.weighted = false;
        }

        void finishAxis(Axis& a, size_t n)
        {
            a.w4.resize(n * 4 + 16);
            for (size_t k = 0; k < n; ++k)
                for (size_t c = 0; c < 4; ++c)
                    a.w4[k * 4 + c] = static_cast<uint16_t>(a.w[k]);
            a.run8.assign(n / 8 + 1, 0);
            for (size_t b = 0; b + 8 <= n; b += 8) {
                bool run = true;
                for (size_t j = 1; j < 8 && run; ++j)
                    run = a.i0[b + j] == a.i0[b] + static_cast<int>(j) && a.i1[b + j] == a.i1[b] + static_cast<int>(j);
                a.run8[b / 8] = run;
            }
            a.straight = !a.weighted;
            for (size_t k = 1; k < n && a.straight; ++k)
                a.straight = a.i0[k] == a.i0[k - 1] + 1;
            a.lo = *std::min_element(a.i0.begin(), a.i0.begin() + static_cast<std::ptrdiff_t>(n));
            a.hi = *std::max_element(a.i1.begin(), a.i1.begin() + static_cast<std::ptrdiff_t>(n));
        }

        // One draw: pixel centres d + 0.5 inside the scaled frame are covered (a centre on the
        // leading edge is in, on the trailing edge out).
        bool buildAxis(Axis& a, double pos, double scale, double handle, int texels, int limit, bool bilinear)
        {
            if (scale == 0.0 || texels <= 0 || !std::isfinite(pos) || !std::isfinite(scale))
                return false;
            double e0 = pos - handle * scale, e1 = pos + (texels - handle) * scale;
            double lo = std::min(e0, e1), hi = std::max(e0, e1);
            double first = std::ceil(lo - 0.5), last = std::ceil(hi - 0.5);
            a.d0 = static_cast<int>(std::max(0.0, std::min(first, static_cast<double>(limit))));
            a.d1 = static_cast<int>(std::max(0.0, std::min(last, static_cast<double>(limit))));
            if (a.d0 >= a.d1)
                return false;
            size_t n = static_cast<size_t>(a.d1 - a.d0);
            resizeAxis(a, n);
            for (size_t k = 0; k < n; ++k)
                sampleAt(a, k, (a.d0 + static_cast<double>(k) + 0.5 - pos) / scale + handle, texels, bilinear);
            finishAxis(a, n);
            return true;
        }

        // Tiling: the whole axis of the back buffer, each copy sampled as its own draw.
        bool buildTileAxis(Axis& a, double pos, double scale, int texels, int limit, bool bilinear)
        {
            scale = std::fabs(scale);
            if (scale == 0.0 || texels <= 0 || limit <= 0 || !std::isfinite(pos) || !std::isfinite(scale))
                return false;
            double period = texels * scale;
            a.d0 = 0;
            a.d1 = limit;
            size_t n = static_cast<size_t>(limit);
            resizeAxis(a, n);
            for (size_t k = 0; k < n; ++k) {
                double local = std::fmod(static_cast<double>(k) + 0.5 - pos, period);
                if (local < 0)
                    local += period;
                sampleAt(a, k, local / scale, texels, bilinear);
            }
            finishAxis(a, n);
            return true;
        }

        // The mappings of recent draws, by everything that decides them: a room's planes draw
        // their cells at the same few places, so most draws find theirs here.
        class AxisCache {
        public:
            Axis* get(double pos, double scale, double handle, int texels, int limit, bool bilinear)
            {
                Key key { pos, scale, handle, texels, limit, bilinear };
                size_t h = std::hash<double> {}(pos)*31u + std::hash<double> {}(scale)*7u + std::hash<double> {}(handle)
                    + static_cast<size_t>(texels) * 131u + static_cast<size_t>(limit) * 17u + (bilinear ? 1u : 0u);
                // Two ways a set: a miss replaces the one drawn less lately, so sprites passing
                // through do not push out the cells drawn every frame.
                Slot* set = &slots_[(h % (slots_.size() / 2)) * 2];
                ++clock_;
                for (int i = 0; i < 2; ++i)
                    if (set[i].filled && set[i].key == key) {
                        set[i].used = clock_;
                        return set[i].ok ? &set[i].axis : nullptr;
                    }
                Slot& s = set[0].used <= set[1].used ? set[0] : set[1];
                s.used = clock_;
                s.key = key;
                s.filled = true;
                s.ok = buildAxis(s.axis, pos, scale, handle, texels, limit, bilinear);
                s.axis.pattern = 0;
                return s.ok ? &s.axis : nullptr;
            }

        private:
            struct Key {
                double pos, scale, handle;
                int texels, limit;
                bool bilinear;
                bool operator==(const Key&) const = default;
            };
            struct Slot {
                Key key {};
                bool filled = false, ok = false;
                uint64_t used = 0;
                Axis axis;
            };
            std::array<Slot, 128> slots_ {};
            uint64_t clock_ = 0;
        };

        inline uint32_t mul8(uint32_t x, uint32_t y)
        {
            uint32_t t = x * y + 128;
            return (t + (t >> 8)) >> 8;
        }

        // A plain ARGB texel with its colour multiplied by its alpha.
        inline uint32_t premultiply(uint32_t c)
        {
            uint32_t a = c >> 24;
            if (a == 255)
                return c;
            if (a == 0)
                return 0;
            uint32_t rb = (c & 0xFF00FFu) * a + 0x800080u;
            rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
            uint32_t g = (c & 0xFF00u) * a + 0x8000u;
            g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
            return (a << 24) | rb | g;
        }

        // Mixes two premultiplied pixels, w/256 of b.
        inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w)
        {
            uint32_t iw = 256 - w;
            uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
            uint32_t ag = (((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
            return rb | ag;
        }

        // dst * (255 - a) / 255 on the colour channels of an opaque pixel.
        inline uint32_t fade(uint32_t dst, uint32_t inv)
        {
            uint32_t rb = (dst & 0xFF00FFu) * inv + 0x800080u;
            rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
            uint32_t g = (dst & 0xFF00u) * inv + 0x8000u;
            g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
            return rb | g;
        }

        struct Recip {
            uint32_t v[256];
            Recip()
            {
                v[0] = 0;
                for (int a = 1; a < 256; ++a)
                    v[a] = static_cast<uint32_t>(
                        (255u * 65536u + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a));
            }
        };
        const Recip recip;

        inline uint32_t unpremul(uint32_t p, uint32_t a)
        {
            if (a == 255)
                return p;
            uint32_t k = recip.v[a];
            uint32_t r = std::min(255u, (((p >> 16) & 255u) * k + 32768u) >> 16);
            uint32_t g = std::min(255u, (((p >> 8) & 255u) * k + 32768u) >> 16);
            uint32_t b = std::min(255u, ((p & 255u) * k + 32768u) >> 16);
            return (a << 24) | (r << 16) | (g << 8) | b;
        }

        struct Mod {
            uint32_t r, g, b; // colour, 0 .. 255
            uint32_t kr, kg, kb, ka; // colour times alpha, and alpha (for alpha blending)
        };

        inline uint32_t tint(uint32_t c, const Mod& m)
        {
            return (mul8((c >> 16) & 255u, m.r) << 16) | (mul8((c >> 8) & 255u, m.g) << 8) | mul8(c & 255u, m.b);
        }

        // One destination pixel; `p` is premultiplied when Premul, plain ARGB otherwise.
        template <int BlendMode, bool Modulated, bool Premul> inline void put(uint32_t& d, uint32_t p, const Mod& m)
        {
            uint32_t a = p >> 24;
            if constexpr (BlendMode == MASKBLEND) {
                if (a < 128)
                    return;
                if constexpr (Premul)
                    p = unpremul(p, a);
                d = 0xFF000000u | (Modulated ? tint(p, m) : (p & 0xFFFFFFu));
            } else if constexpr (BlendMode == SOLIDBLEND) {
                if constexpr (Premul)
                    p = a ? unpremul(p, a) : 0;
                d = 0xFF000000u | (Modulated ? tint(p, m) : (p & 0xFFFFFFu));
            } else {
                if constexpr (!Premul)
                    p = premultiply(p);
                if constexpr (Modulated) {
                    a = mul8(a, m.ka);
                    p = (a << 24) | (mul8((p >> 16) & 255u, m.kr) << 16) | (mul8((p >> 8) & 255u, m.kg) << 8)
                        | mul8(p & 255u, m.kb);
                }
                if (a == 0)
                    return;
                if (a == 255) {
                    d = p | 0xFF000000u;
                    return;
                }
                d = 0xFF000000u | ((fade(d, 255u - a) + (p & 0xFFFFFFu)) & 0xFFFFFFu);
            }
        }

        thread_local std::vector<uint32_t> hmix;
        thread_local std::vector<uint8_t> hflags;
        thread_local std::vector<uint32_t> prow;

#if QV_AVX2
        // The same kernels eight pixels at a time, on machines with AVX2 (chosen at run time).
        // Every step is the integer arithmetic of the four-pixel and one-pixel forms.
        const bool haveAvx2 = __builtin_cpu_supports("avx2");

#define QV_AVX2_FN __attribute__((target("avx2")))

        QV_AVX2_FN inline __m256i mulDiv255x8(__m256i x, __m256i y)
        {
            __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
            return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
        }

        QV_AVX2_FN inline __m256i alphaOf16x8(__m256i v)
        {
            return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
        }

        QV_AVX2_FN inline __m256i premultiply8(__m256i p)
        {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
            __m256i a = _mm256_and_si256(p, alphaBits);
            __m256i clear = _mm256_cmpeq_epi32(a, zero);
            if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(clear, _mm256_cmpeq_epi32(a, alphaBits))))
                == 0xFFFFFFFFu)
                return _mm256_andnot_si256(clear, p);
            __m256i lo = _mm256_unpacklo_epi8(p, zero), hi = _mm256_unpackhi_epi8(p, zero);
            lo = mulDiv255x8(lo, alphaOf16x8(lo));
            hi = mulDiv255x8(hi, alphaOf16x8(hi));
            return _mm256_or_si256(_mm256_andnot_si256(alphaBits, _mm256_packus_epi16(lo, hi)), a);
        }

        QV_AVX2_FN int premultiplyRow8(const uint32_t* s, int k, int end, uint32_t* out)
        {
            for (; k + 8 <= end; k += 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                    premultiply8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k))));
            return k;
        }

        QV_AVX2_FN int mixAcross8(const uint32_t* s, const int* c0, const int* c1, const uint8_t* runs,
            const uint16_t* w4, uint32_t* h, int n, uint32_t& any, uint32_t& all)
        {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i full = _mm256_set1_epi16(256);
            __m256i anyv = _mm256_setzero_si256(), allv = _mm256_set1_epi32(-1);
            const int* base = reinterpret_cast<const int*>(s);
            int k = 0;
            for (; k + 8 <= n; k += 8) {
                __m256i a, b;
                if (runs[k / 8]) {
                    a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c0[k]));
                    b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c1[k]));
                } else {
                    a = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c0 + k)), 4);
                    b = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c1 + k)), 4);
                }
                // The weights of pixels 0-3 and 4-7, arranged as the in-lane unpacking pairs them.
                __m256i w03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + k * 4));
                __m256i w47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + k * 4 + 16));
                __m256i wlo = _mm256_permute2x128_si256(w03, w47, 0x20);
                __m256i whi = _mm256_permute2x128_si256(w03, w47, 0x31);
                __m256i lo
                    = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wlo)),
                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wlo));
                __m256i hi
                    = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, whi)),
                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), whi));
                __m256i out = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
                anyv = _mm256_or_si256(anyv, out);
                allv = _mm256_and_si256(allv, out);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + k), out);
            }
            alignas(32) uint32_t lanes[16];
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), anyv);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 8), allv);
            for (int i = 0; i < 8; ++i) {
                any |= lanes[i];
                all &= lanes[8 + i];
            }
            return k;
        }

        template <bool Modulated> QV_AVX2_FN inline void over8At(uint32_t* d, __m256i p, __m256i k16)
        {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
            __m256i a = _mm256_and_si256(p, alphaBits);
            if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero))) == 0xFFFFFFFFu)
                return;
            if (!Modulated
                && static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaBits))) == 0xFFFFFFFFu) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), p);
                return;
            }
            const __m256i c255 = _mm256_set1_epi16(255);
            __m256i plo = _mm256_unpacklo_epi8(p, zero), phi = _mm256_unpackhi_epi8(p, zero);
            if constexpr (Modulated) {
                plo = mulDiv255x8(plo, k16);
                phi = mulDiv255x8(phi, k16);
            }
            __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
            __m256i dlo = mulDiv255x8(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(c255, alphaOf16x8(plo)));
            __m256i dhi = mulDiv255x8(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(c255, alphaOf16x8(phi)));
            __m256i out = _mm256_packus_epi16(_mm256_add_epi16(dlo, plo), _mm256_add_epi16(dhi, phi));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_or_si256(out, alphaBits));
        }

        QV_AVX2_FN inline __m256i modK16x8(uint32_t kb, uint32_t kg, uint32_t kr, uint32_t ka)
        {
            return _mm256_setr_epi16(static_cast<short>(kb), static_cast<short>(kg), static_cast<short>(kr),
                static_cast<short>(ka), static_cast<short>(kb), static_cast<short>(kg), static_cast<short>(kr),
                static_cast<short>(ka), static_cast<short>(kb), static_cast<short>(kg), static_cast<short>(kr),
                static_cast<short>(ka), static_cast<short>(kb), static_cast<short>(kg), static_cast<short>(kr),
                static_cast<short>(ka));
        }

        template <bool Modulated>
        QV_AVX2_FN int mixDownOver8(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* d, int n,
            uint32_t kb, uint32_t kg, uint32_t kr, uint32_t ka)
        {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i w = _mm256_set1_epi16(static_cast<short>(wy));
            const __m256i iw = _mm256_set1_epi16(static_cast<short>(256 - wy));
            const __m256i k16 = modK16x8(kb, kg, kr, ka);
            int k = 0;
            for (; k + 8 <= n; k += 8) {
                __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + k));
                if (wy) {
                    __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + k));
                    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), iw),
                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), w));
                    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), iw),
                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), w));
                    p = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
                }
                over8At<Modulated>(d + k, p, k16);
            }
            return k;
        }

        QV_AVX2_FN int mixDown8(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* out, int n)
        {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i w = _mm256_set1_epi16(static_cast<short>(wy));
            const __m256i iw = _mm256_set1_epi16(static_cast<short>(256 - wy));
            int k = 0;
            for (; k + 8 <= n; k += 8) {
                __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + k));
                __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + k));
                __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), iw),
                    _mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), w));
                __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), iw),
                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), w));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                    _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
            }
            return k;
        }

        template <bool Modulated>
        QV_AVX2_FN int nearestOver8(const uint32_t* row, const int* c0, bool straight, uint32_t* d, int n, uint32_t kb,
            uint32_t kg, uint32_t kr, uint32_t ka)
        {
            const __m256i k16 = modK16x8(kb, kg, kr, ka);
            const int* base = reinterpret_cast<const int*>(row);
            int k = 0;
            for (; k + 8 <= n; k += 8) {
                __m256i t = straight
                    ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + c0[0] + k))
                    : _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c0 + k)), 4);
                over8At<Modulated>(d + k, premultiply8(t), k16);
            }
            return k;
        }
#undef QV_AVX2_FN
#endif

        // Source row `s` premultiplied over texels [lo, hi] into `out` (same indices).
        void premultiplyRow(const uint32_t* s, int lo, int hi, uint32_t* out)
        {
            int k = lo;
#if QV_AVX2
            if (haveAvx2)
                k = premultiplyRow8(s, k, hi + 1, out);
#endif
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i c128 = _mm_set1_epi16(128);
            const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            for (; k + 4 <= hi + 1; k += 4) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
                __m128i a = _mm_and_si128(p, alphaBits);
                __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
                if (_mm_movemask_epi8(_mm_or_si128(clear, _mm_cmpeq_epi32(a, alphaBits))) == 0xFFFF) {
                    // Clear or opaque texels only (a masked picture): clear ones become 0.
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_andnot_si128(clear, p));
                    continue;
                }
                __m128i lo16 = _mm_unpacklo_epi8(p, zero), hi16 = _mm_unpackhi_epi8(p, zero);
                __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo16, 0xFF), 0xFF);
                __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi16, 0xFF), 0xFF);
                __m128i t = _mm_add_epi16(_mm_mullo_epi16(lo16, alo), c128);
                lo16 = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                t = _mm_add_epi16(_mm_mullo_epi16(hi16, ahi), c128);
                hi16 = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                __m128i out4 = _mm_or_si128(_mm_andnot_si128(alphaBits, _mm_packus_epi16(lo16, hi16)), a);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), out4);
            }
#endif
            for (; k <= hi; ++k)
                out[k] = premultiply(s[k]);
        }

        constexpr uint8_t kRowClear = 1, kRowOpaque = 2;

        // Mixes source row `s` across: h[k] = texels c0[k] and c1[k] mixed by their weight. Tells
        // whether the row came out all clear or all opaque.
        uint8_t mixAcross(const uint32_t* s, const int* c0, const int* c1, const uint8_t* runs, const uint32_t* cw,
            const uint16_t* w4, uint32_t* h, int n)
        {
            int k = 0;
            uint32_t any = 0, all = 0xFFFFFFFFu;
#if QV_AVX2
            if (haveAvx2)
                k = mixAcross8(s, c0, c1, runs, w4, h, n, any, all);
#endif
#if defined(__SSE2__)
            __m128i anyv = _mm_setzero_si128(), allv = _mm_set1_epi32(-1);
            const __m128i zero = _mm_setzero_si128();
            const __m128i full = _mm_set1_epi16(256);
            for (; k + 4 <= n; k += 4) {
                __m128i a = _mm_setr_epi32(static_cast<int>(s[c0[k]]), static_cast<int>(s[c0[k + 1]]),
                    static_cast<int>(s[c0[k + 2]]), static_cast<int>(s[c0[k + 3]]));
                __m128i b = _mm_setr_epi32(static_cast<int>(s[c1[k]]), static_cast<int>(s[c1[k + 1]]),
                    static_cast<int>(s[c1[k + 2]]), static_cast<int>(s[c1[k + 3]]));
                __m128i wlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + k * 4));
                __m128i whi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + k * 4 + 8));
                __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wlo)),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wlo));
                __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, whi)),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), whi));
                __m128i out = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
                anyv = _mm_or_si128(anyv, out);
                allv = _mm_and_si128(allv, out);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(h + k), out);
            }
            alignas(16) uint32_t lanes[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), anyv);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), allv);
            any |= lanes[0] | lanes[1] | lanes[2] | lanes[3];
            all &= lanes[4] & lanes[5] & lanes[6] & lanes[7];
#else
            (void)w4;
#endif
            for (; k < n; ++k) {
                uint32_t a = s[c0[k]], b = s[c1[k]];
                h[k] = a == b ? a : lerp(a, b, cw[k]);
                any |= h[k];
                all &= h[k];
            }
            return static_cast<uint8_t>(((any >> 24) == 0 ? kRowClear : 0) | ((all >> 24) == 255 ? kRowOpaque : 0));
        }

#if defined(__SSE2__)
        // Four premultiplied pixels over four opaque ones: d = p + d * (255 - alpha of p) / 255,
        // the same arithmetic as put<ALPHABLEND>.
        template <bool Modulated> inline __m128i over4(__m128i p, __m128i d, __m128i k16)
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i c128 = _mm_set1_epi16(128);
            const __m128i c255 = _mm_set1_epi16(255);
            __m128i plo = _mm_unpacklo_epi8(p, zero), phi = _mm_unpackhi_epi8(p, zero);
            if constexpr (Modulated) {
                __m128i t = _mm_add_epi16(_mm_mullo_epi16(plo, k16), c128);
                plo = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                t = _mm_add_epi16(_mm_mullo_epi16(phi, k16), c128);
                phi = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            }
            __m128i ilo = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(plo, 0xFF), 0xFF));
            __m128i ihi = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(phi, 0xFF), 0xFF));
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ilo), c128);
            __m128i dlo = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            t = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ihi), c128);
            __m128i dhi = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            __m128i out = _mm_packus_epi16(_mm_add_epi16(dlo, plo), _mm_add_epi16(dhi, phi));
            return _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
        }

        // Four premultiplied pixels blended over d[0..3]: nothing for four clear ones, a copy
        // for four opaque ones drawn unmodulated.
        template <bool Modulated> inline void over4At(uint32_t* d, __m128i p, __m128i k16)
        {
            const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            __m128i a = _mm_and_si128(p, alphaBits);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF)
                return;
            if (!Modulated && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), p);
                return;
            }
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), over4<Modulated>(p, dv, k16));
        }

        // Four plain texels premultiplied.
        inline __m128i premultiply4(__m128i p)
        {
            const __m128i zero = _mm_setzero_si128();
            const __m128i c128 = _mm_set1_epi16(128);
            const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            __m128i a = _mm_and_si128(p, alphaBits);
            __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
            if (_mm_movemask_epi8(_mm_or_si128(clear, _mm_cmpeq_epi32(a, alphaBits))) == 0xFFFF)
                return _mm_andnot_si128(clear, p);
            __m128i lo16 = _mm_unpacklo_epi8(p, zero), hi16 = _mm_unpackhi_epi8(p, zero);
            __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo16, 0xFF), 0xFF);
            __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi16, 0xFF), 0xFF);
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(lo16, alo), c128);
            lo16 = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            t = _mm_add_epi16(_mm_mullo_epi16(hi16, ahi), c128);
            hi16 = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            return _mm_or_si128(_mm_andnot_si128(alphaBits, _mm_packus_epi16(lo16, hi16)), a);
        }

        inline __m128i modK16(const Mod& m)
        {
            return _mm_setr_epi16(static_cast<short>(m.kb), static_cast<short>(m.kg), static_cast<short>(m.kr),
                static_cast<short>(m.ka), static_cast<short>(m.kb), static_cast<short>(m.kg), static_cast<short>(m.kr),
                static_cast<short>(m.ka));
        }
#endif

        // One display row of a filtered alpha-blended draw: rows h0 and h1 mixed down by wy.
        template <bool Modulated>
        void mixDownOver(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* d, int n, const Mod& m)
        {
            int k = 0;
#if QV_AVX2
            if (haveAvx2)
                k = mixDownOver8<Modulated>(h0, h1, wy, d, n, m.kb, m.kg, m.kr, m.ka);
#endif
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
            const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - wy));
            const __m128i k16 = modK16(m);
            for (; k + 4 <= n; k += 4) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k));
                if (wy) {
                    __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k));
                    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), iw),
                        _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), w));
                    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), iw),
                        _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), w));
                    p = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
                }
                over4At<Modulated>(d + k, p, k16);
            }
#endif
            for (; k < n; ++k)
                put<ALPHABLEND, Modulated, true>(d[k], wy ? lerp(h0[k], h1[k], wy) : h0[k], m);
        }

        // One display row of an alpha-blended draw by nearest texel, from plain texels.
        template <bool Modulated>
        void nearestOver(const uint32_t* row, const Axis& ax, uint32_t* d, int n, const Mod& m)
        {
            int k = 0;
#if QV_AVX2
            if (haveAvx2)
                k = nearestOver8<Modulated>(row, ax.i0.data(), ax.straight, d, n, m.kb, m.kg, m.kr, m.ka);
#endif
#if defined(__SSE2__)
            const __m128i k16 = modK16(m);
            const int* c0 = ax.i0.data();
            if (ax.straight) {
                const uint32_t* s = row + c0[0];
                for (; k + 4 <= n; k += 4)
                    over4At<Modulated>(
                        d + k, premultiply4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k))), k16);
            } else {
                for (; k + 4 <= n; k += 4) {
                    __m128i t = _mm_setr_epi32(static_cast<int>(row[c0[k]]), static_cast<int>(row[c0[k + 1]]),
                        static_cast<int>(row[c0[k + 2]]), static_cast<int>(row[c0[k + 3]]));
                    over4At<Modulated>(d + k, premultiply4(t), k16);
                }
            }
#endif
            for (; k < n; ++k)
                put<ALPHABLEND, Modulated, false>(d[k], row[ax.i0[static_cast<size_t>(k)]], m);
        }

        // Filtered: each source row the draw reads (ay.lo .. ay.hi) premultiplied and mixed across
        // once into hmix, row ay.lo first, with whether it came out all clear or all opaque.
        void mixSourceRows(const PixelBuf& src, const Axis& ax, const Axis& ay)
        {
            const int n = ax.d1 - ax.d0;
            const int rowLo = ay.lo, rowHi = ay.hi;
            hmix.resize(static_cast<size_t>(rowHi - rowLo + 1) * static_cast<size_t>(n));
            hflags.resize(static_cast<size_t>(rowHi - rowLo + 1));
            prow.resize(static_cast<size_t>(src.w));
            const bool opaque = src.opaque();
            for (int row = rowLo; row <= rowHi; ++row) {
                const uint32_t* s = src.px.data() + static_cast<size_t>(row) * static_cast<size_t>(src.w);
                if (!opaque) {
                    premultiplyRow(s, ax.lo, ax.hi, prow.data());
                    s = prow.data();
                }
                hflags[static_cast<size_t>(row - rowLo)]
                    = mixAcross(s, ax.i0.data(), ax.i1.data(), ax.run8.data(), ax.w.data(), ax.w4.data(),
                        hmix.data() + static_cast<size_t>(row - rowLo) * static_cast<size_t>(n), n);
            }
        }

        // Rows h0 and h1 mixed down by wy (not 0) into out: the pixels a filtered draw blends.
        void mixDownRow(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* out, int n)
        {
            int k = 0;
#if QV_AVX2
            if (haveAvx2)
                k = mixDown8(h0, h1, wy, out, n);
#endif
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
            const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - wy));
            for (; k + 4 <= n; k += 4) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k));
                __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k));
                __m128i lo = _mm_add_epi16(
                    _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), iw), _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), w));
                __m128i hi = _mm_add_epi16(
                    _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), iw), _mm_mullo_epi16(_mm_unpackhi_epi8(q, zero), w));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                    _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
            }
#endif
            for (; k < n; ++k)
                out[k] = lerp(h0[k], h1[k], wy);
        }

        // Filtered pictures as drawn, kept for the draws that come back to them: a room's cells
        // are drawn at the same places with the same scale every frame, so the premultiplied,
        // scaled picture of a cell is worked out once and later frames only blend it over the
        // back buffer. An entry is named by the picture (its serial and version) and by the
        // contents of its two mappings, so cells of the same picture at places that sample it
        // alike share one. A draw is kept only the second time it is seen at the same place, so
        // a moving sprite does not fill the store; the store is bounded, and when it is full only
        // entries drawn neither in this frame nor in the last one make room.
        class ScaledPictures {
        public:
            struct Row {
                int32_t x0 = 0, x1 = 0; // pixels [x0, x1) of the row can show; the rest are clear
                bool opaque = false; // every pixel of [x0, x1) is opaque
                uint32_t at = 0; // where pixel x0 is in px
            };
            struct Entry {
                std::vector<Row> rows; // one per display row
                std::vector<uint32_t> px; // premultiplied
                uint64_t serial = 0, pattern[2] {};
                uint32_t version = 0;
                int used = 0; // frame of the last draw
                size_t bytes() const { return sizeof(Entry) + rows.size() * sizeof(Row) + px.size() * 4 + 64; }
            };

            static constexpr size_t kBudget = kScaledPictureBudget;

            // The kept picture of this draw; nullptr when the draw is not kept (seen once, or no
            // room left), so it is drawn directly.
            const Entry* find(const PixelBuf& src, Axis& ax, Axis& ay, uint64_t sighting)
            {
                const int frame = display().frame;
                const uint64_t serial = src.serial.value();
                // Mappings already named are those of draws already seen at their place.
                if (ax.pattern && ay.pattern) {
                    auto it = index_.find(Key { serial, ax.pattern, ay.pattern, src.version });
                    if (it != index_.end()) {
                        order_.splice(order_.begin(), order_, it->second);
                        it->second->used = frame;
                        return &*it->second;
                    }
                }
                if (sighting == 0 || !seenBefore(sighting, frame))
                    return nullptr;
                const uint64_t px = patternOf(ax), py = patternOf(ay);
                const Key key { serial, px, py, src.version };
                if (kept_.size() >= 8192)
                    kept_.clear();
                kept_.insert(sighting);
                auto it = index_.find(key);
                if (it != index_.end()) {
                    order_.splice(order_.begin(), order_, it->second);
                    it->second->used = frame;
                    return &*it->second;
                }
                // Room for the most the picture can take, before it is worked out.
                const size_t rows = static_cast<size_t>(ay.d1 - ay.d0);
                const size_t most
                    = sizeof(Entry) + rows * sizeof(Row) + rows * static_cast<size_t>(ax.d1 - ax.d0) * 4 + 64;
                if (most > kBudget / 4)
                    return nullptr;
                while (bytes_ + most > kBudget) {
                    if (order_.empty() || order_.back().used >= frame - 1)
                        return nullptr;
                    const Entry& old = order_.back();
                    bytes_ -= old.bytes();
                    index_.erase(Key { old.serial, old.pattern[0], old.pattern[1], old.version });
                    order_.pop_back();
                }
                Entry e;
                build(e, src, ax, ay);
                const size_t need = e.bytes();
                e.serial = serial;
                e.pattern[0] = px;
                e.pattern[1] = py;
                e.version = src.version;
                e.used = frame;
                bytes_ += need;
                order_.push_front(std::move(e));
                index_.emplace(key, order_.begin());
                return &order_.front();
            }

            ScaledPictureStore store() const { return { order_.size(), bytes_ }; }

            void clear()
            {
                index_.clear();
                order_.clear();
                patterns_.clear();
                bytes_ = 0;
                patternInts_ = 0;
                seenNow_.clear();
                seenLast_.clear();
                kept_.clear();
            }

        private:
            struct Key {
                uint64_t serial, px, py;
                uint32_t version;
                bool operator==(const Key&) const = default;
            };
            struct KeyHash {
                size_t operator()(const Key& k) const
                {
                    uint64_t h = k.serial * 0x9E3779B97F4A7C15ull ^ k.px * 0xC2B2AE3D27D4EB4Full
                        ^ k.py * 0x165667B19E3779F9ull ^ k.version;
                    return static_cast<size_t>(h ^ (h >> 32));
                }
            };
            struct Pattern {
                std::vector<int> i0, i1;
                std::vector<uint32_t> w;
                uint64_t id;
            };

            // Whether the draw was seen in this frame or the last one; notes it when not.
            bool seenBefore(uint64_t sighting, int frame)
            {
                if (frame != seenFrame_) {
                    seenLast_.swap(seenNow_);
                    seenNow_.clear();
                    if (frame != seenFrame_ + 1)
                        seenLast_.clear();
                    seenFrame_ = frame;
                }
                if (seenNow_.count(sighting) || kept_.count(sighting))
                    return true;
                if (seenNow_.size() >= 4096) // a long run of draws without a Flip
                    seenNow_.clear();
                seenNow_.insert(sighting);
                return seenLast_.count(sighting) != 0;
            }

            // Mappings with the same content get the same name; a name, once given, always means
            // that content (names are never reused), so forgetting the names only costs sharing.
            uint64_t patternOf(Axis& a)
            {
                if (a.pattern)
                    return a.pattern;
                uint64_t h = 1469598103934665603ull;
                auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
                for (size_t k = 0; k < a.i0.size(); ++k) {
                    mix(static_cast<uint32_t>(a.i0[k]));
                    mix(static_cast<uint32_t>(a.i1[k]) ^ (static_cast<uint64_t>(a.w[k]) << 32));
                }
                auto [it, end] = patterns_.equal_range(h);
                for (; it != end; ++it)
                    if (it->second.i0 == a.i0 && it->second.i1 == a.i1 && it->second.w == a.w)
                        return a.pattern = it->second.id;
                if (patternInts_ > (64u << 10)) {
                    patterns_.clear();
                    patternInts_ = 0;
                }
                patternInts_ += a.i0.size() * 3;
                patterns_.emplace(h, Pattern { a.i0, a.i1, a.w, ++patternIds_ });
                return a.pattern = patternIds_;
            }

            // The pixels the filtered draw would blend, row by row, with the clear ends cut off.
            static void build(Entry& e, const PixelBuf& src, const Axis& ax, const Axis& ay)
            {
                const int n = ax.d1 - ax.d0, rows = ay.d1 - ay.d0;
                mixSourceRows(src, ax, ay);
                auto hrow
                    = [&](int row) { return hmix.data() + static_cast<size_t>(row - ay.lo) * static_cast<size_t>(n); };
                thread_local std::vector<uint32_t> down;
                down.resize(static_cast<size_t>(n));
                e.rows.resize(static_cast<size_t>(rows));
                for (int ky = 0; ky < rows; ++ky) {
                    const int r0 = ay.i0[static_cast<size_t>(ky)], r1 = ay.i1[static_cast<size_t>(ky)];
                    const uint32_t wy = ay.w[static_cast<size_t>(ky)];
                    const uint8_t f0 = hflags[static_cast<size_t>(r0 - ay.lo)];
                    const uint8_t f1 = wy ? hflags[static_cast<size_t>(r1 - ay.lo)] : f0;
                    Row& row = e.rows[static_cast<size_t>(ky)];
                    if (f0 & f1 & kRowClear)
                        continue;
                    const uint32_t* p = hrow(r0);
                    if (wy) {
                        mixDownRow(p, hrow(r1), wy, down.data(), n);
                        p = down.data();
                    }
                    int x0 = 0, x1 = n;
                    while (x0 < x1 && (p[x0] >> 24) == 0)
                        ++x0;
                    while (x1 > x0 && (p[x1 - 1] >> 24) == 0)
                        --x1;
                    row.opaque = std::all_of(p + x0, p + x1, [](uint32_t c) { return (c >> 24) == 255; });
                    if (!row.opaque) {
                        // Whole blocks of eight for the wide blend, taking in clear pixels of the
                        // draw (which blend to what is there).
                        const int want = (x1 - x0 + 7) / 8 * 8;
                        x1 = std::min(n, x0 + want);
                        x0 = std::max(0, x1 - want);
                    }
                    row.x0 = x0;
                    row.x1 = x1;
                    row.at = static_cast<uint32_t>(e.px.size());
                    e.px.insert(e.px.end(), p + x0, p + x1);
                }
                e.px.shrink_to_fit();
            }

            std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
            std::list<Entry> order_; // most recently drawn first
            size_t bytes_ = 0;
            std::unordered_multimap<uint64_t, Pattern> patterns_;
            size_t patternInts_ = 0;
            uint64_t patternIds_ = 0;
            std::unordered_set<uint64_t> seenNow_, seenLast_;
            std::unordered_set<uint64_t> kept_; // draws that were kept, to find again without waiting
            int seenFrame_ = 0;
        };

        thread_local ScaledPictures scaledPictures;

        // A kept filtered picture blended over the back buffer at the draw's place.
        template <bool Modulated>
        void blitKept(const ScaledPictures::Entry& e, const Axis& ax, const Axis& ay, const Mod& m)
        {
            Display& disp = display();
            for (int ky = 0; ky < ay.d1 - ay.d0; ++ky) {
                const ScaledPictures::Row& row = e.rows[static_cast<size_t>(ky)];
                if (row.x0 >= row.x1)
                    continue;
                uint32_t* d
                    = disp.back.data() + static_cast<size_t>(ay.d0 + ky) * static_cast<size_t>(disp.w) + ax.d0 + row.x0;
                const uint32_t* p = e.px.data() + row.at;
                if (!Modulated && row.opaque)
                    std::memcpy(d, p, sizeof(uint32_t) * static_cast<size_t>(row.x1 - row.x0));
                else
                    mixDownOver<Modulated>(p, p, 0, d, row.x1 - row.x0, m);
            }
        }

        // One display row of opaque texels by nearest texel: blocks of eight that read eight
        // texels in a row are copied whole.
        inline void copyNearest(const uint32_t* row, const int* c0, const uint8_t* runs, uint32_t* d, int n)
        {
            int k = 0;
            for (; k + 8 <= n; k += 8) {
                if (runs[k / 8])
                    std::memcpy(d + k, row + c0[k], sizeof(uint32_t) * 8);
                else
                    for (int j = k; j < k + 8; ++j)
                        d[j] = row[c0[j]];
            }
            for (; k < n; ++k)
                d[k] = row[c0[k]];
        }

        template <int BlendMode, bool Modulated, bool Bilinear>
        void blit(const PixelBuf& src, const Axis& ax, const Axis& ay, uint32_t* back, int backW, const Mod& m)
        {
            const int srcW = src.w;
            const uint32_t* px = src.px.data();
            const int n = ax.d1 - ax.d0;
            const int* c0 = ax.i0.data();
            // Filtered: each source row is premultiplied and mixed across once per draw, then rows
            // are mixed down; a scaled-up frame reuses a source row for several display rows.
            int rowLo = 0;
            auto hrow
                = [&](int row) { return hmix.data() + static_cast<size_t>(row - rowLo) * static_cast<size_t>(n); };
            if constexpr (Bilinear) {
                rowLo = ay.lo;
                mixSourceRows(src, ax, ay);
            }
            for (int ky = 0; ky < ay.d1 - ay.d0; ++ky) {
                uint32_t* d = back + static_cast<size_t>(ay.d0 + ky) * static_cast<size_t>(backW) + ax.d0;
                const uint32_t* rowA = px + static_cast<size_t>(ay.i0[static_cast<size_t>(ky)]) * srcW;
                if constexpr (Bilinear) {
                    const uint32_t* h0 = hrow(ay.i0[static_cast<size_t>(ky)]);
                    const uint32_t* h1 = hrow(ay.i1[static_cast<size_t>(ky)]);
                    const uint32_t wy = ay.w[static_cast<size_t>(ky)];
                    if constexpr (BlendMode == ALPHABLEND) {
                        // Rows that mix to clear draw nothing; unmodulated rows that mix to
                        // opaque are copied.
                        const uint8_t f0 = hflags[static_cast<size_t>(ay.i0[static_cast<size_t>(ky)] - rowLo)];
                        const uint8_t f1
                            = wy ? hflags[static_cast<size_t>(ay.i1[static_cast<size_t>(ky)] - rowLo)] : f0;
                        if (f0 & f1 & kRowClear)
                            continue;
                        if (!Modulated && wy == 0 && (f0 & kRowOpaque)) {
                            std::memcpy(d, h0, sizeof(uint32_t) * static_cast<size_t>(n));
                            continue;
                        }
                        mixDownOver<Modulated>(h0, h1, wy, d, n, m);
                    } else if (wy == 0) {
                        for (int k = 0; k < n; ++k)
                            put<BlendMode, Modulated, true>(d[k], h0[k], m);
                    } else {
                        for (int k = 0; k < n; ++k)
                            put<BlendMode, Modulated, true>(d[k], lerp(h0[k], h1[k], wy), m);
                    }
                } else if constexpr (BlendMode == ALPHABLEND) {
                    if (!Modulated && src.opaque()) {
                        if (ax.straight)
                            std::memcpy(d, rowA + c0[0], sizeof(uint32_t) * static_cast<size_t>(n));
                        else
                            copyNearest(rowA, c0, ax.run8.data(), d, n);
                        continue;
                    }
                    nearestOver<Modulated>(rowA, ax, d, n, m);
                } else {
                    for (int k = 0; k < n; ++k)
                        put<BlendMode, Modulated, false>(d[k], rowA[c0[k]], m);
                }
            }
        }

        template <int BlendMode, bool Modulated>
        void blitMode(const PixelBuf& src, bool bilinear, const Axis& ax, const Axis& ay, const Mod& m)
        {
            Display& disp = display();
            if (bilinear)
                blit<BlendMode, Modulated, true>(src, ax, ay, disp.back.data(), disp.w, m);
            else
                blit<BlendMode, Modulated, false>(src, ax, ay, disp.back.data(), disp.w, m);
        }
        void blitAll(const PixelBuf& src, bool bilinear, Axis& ax, Axis& ay, int blend, uint64_t sighting = 0)
        {
            const DrawState& s = drawState();
            Mod m {};
            m.r = static_cast<uint32_t>(s.r);
            m.g = static_cast<uint32_t>(s.g);
            m.b = static_cast<uint32_t>(s.b);
            float alpha = std::clamp(s.alpha, 0.0f, 1.0f);
            m.ka = static_cast<uint32_t>(std::lround(alpha * 255.0f));
            m.kr = mul8(m.r, m.ka);
            m.kg = mul8(m.g, m.ka);
            m.kb = mul8(m.b, m.ka);
            bool white = m.r == 255 && m.g == 255 && m.b == 255;
            if (blend == SOLIDBLEND) {
                white ? blitMode<SOLIDBLEND, false>(src, bilinear, ax, ay, m)
                      : blitMode<SOLIDBLEND, true>(src, bilinear, ax, ay, m);
            } else if (blend == ALPHABLEND) {
                if (m.ka == 0)
                    return;
                const bool plain = white && m.ka == 255;
                if (bilinear && scaledPicturesKept)
                    if (const ScaledPictures::Entry* e = scaledPictures.find(src, ax, ay, sighting)) {
                        plain ? blitKept<false>(*e, ax, ay, m) : blitKept<true>(*e, ax, ay, m);
                        return;
                    }
                plain ? blitMode<ALPHABLEND, false>(src, bilinear, ax, ay, m)
                      : blitMode<ALPHABLEND, true>(src, bilinear, ax, ay, m);
            } else {
                // Masked blending ignores the alpha of the drawing state, as only the texel's own
                // alpha decides.
                white ? blitMode<MASKBLEND, false>(src, bilinear, ax, ay, m)
                      : blitMode<MASKBLEND, true>(src, bilinear, ax, ay, m);
            }
        }

        thread_local AxisCache cacheX, cacheY;
        thread_local Axis tileX, tileY;

    } // namespace

    bool scaledPicturesKept = true;
    ScaledPictureStore scaledPictureStore() { return scaledPictures.store(); }
    void forgetScaledPictures() { scaledPictures.clear(); }

    void drawBuffer(const PixelBuf& src, bool filtered, float x, float y, float handleX, float handleY, float scaleX,
        float scaleY, int blend)
    {
        Display& d = display();
        if (d.w <= 0 || src.w <= 0 || src.h <= 0 || !src.anyVisible())
            return;
        Axis* ax = cacheX.get(x, scaleX, handleX, src.w, d.w, filtered);
        Axis* ay = ax ? cacheY.get(y, scaleY, handleY, src.h, d.h, filtered) : nullptr;
        if (!ay)
            return;
        // Texel-centred sampling (unscaled, on whole pixels) needs no mixing.
        bool bilinear = filtered && (ax->weighted || ay->weighted);
        // The draw named by its picture and everything that places it, for the kept pictures.
        uint64_t sighting = 0;
        if (bilinear && blend == ALPHABLEND) {
            uint64_t h = src.serial.value() * 0x9E3779B97F4A7C15ull ^ src.version;
            for (float v : { x, y, handleX, handleY, scaleX, scaleY }) {
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                h = (h ^ bits) * 0x100000001B3ull;
                h ^= h >> 31;
            }
            sighting = h | 1;
        }
        blitAll(src, bilinear, *ax, *ay, blend, sighting);
    }

    namespace {
        // The display pixels a frame covers when placed like a draw, and which texel each shows.
        bool coverage(Axis& ax, Axis& ay, const ImageData& img, float x, float y)
        {
            const DrawState& s = drawState();
            constexpr int unlimited = 1 << 30;
            // The placement of a draw, without the display's edges.
            double px = static_cast<double>(x) + s.originX, py = static_cast<double>(y) + s.originY;
            if (!buildAxis(ax, px + unlimited / 2.0, s.scaleX, img.handleX, img.w, unlimited, false))
                return false;
            if (!buildAxis(ay, py + unlimited / 2.0, s.scaleY, img.handleY, img.h, unlimited, false))
                return false;
            return true;
        }
    } // namespace

} // namespace core

using namespace core;

void DrawImage(Image handle, float x, float y, int frame)
{
    recordDraw(test::DrawCall::Image, handle, frame, x, y);
    ImageData* img = image(handle);
    if (!img || frame < 0 || frame >= static_cast<int>(img->frames.size()))
        return;
    const PixelBuf* f = img->frames[static_cast<size_t>(frame)].get();
    const DrawState& s = drawState();
    drawBuffer(
        *f, img->filtered, x + s.originX, y + s.originY, img->handleX, img->handleY, s.scaleX, s.scaleY, s.blend);
}

void TileImage(Image handle, float x, float y, int frame)
{
    recordDraw(test::DrawCall::Tile, handle, frame, x, y);
    ImageData* img = image(handle);
    PixelBuf* f = frameOf(handle, frame);
    Display& d = display();
    if (!img || !f || d.w <= 0 || !f->anyVisible())
        return;
    const DrawState& s = drawState();
    if (!buildTileAxis(tileX, static_cast<double>(x) + s.originX, s.scaleX, f->w, d.w, img->filtered)
        || !buildTileAxis(tileY, static_cast<double>(y) + s.originY, s.scaleY, f->h, d.h, img->filtered))
        return;
    blitAll(*f, img->filtered && (tileX.weighted || tileY.weighted), tileX, tileY, s.blend);
}

void DrawPixmap(Pixmap pixmap, int x, int y)
{
    recordDraw(test::DrawCall::Pixmap, pixmap, 0, static_cast<float>(x), static_cast<float>(y));
    PixelPtr p = pixmapPtr(pixmap);
    Display& d = display();
    if (!p || d.w <= 0)
        return;
    int x0 = std::max(0, x), x1 = std::min(d.w, x + p->w);
    if (x0 >= x1)
        return;
    for (int row = std::max(0, y); row < std::min(d.h, y + p->h); ++row) {
        const uint32_t* s = &p->px[static_cast<size_t>(row - y) * p->w + (x0 - x)];
        uint32_t* o = &d.back[static_cast<size_t>(row) * d.w + x0];
        for (int k = 0; k < x1 - x0; ++k)
            o[k] = s[k] | 0xFF000000u;
    }
}

bool ImagesCollide(Image image1, float x1, float y1, int frame1, Image image2, float x2, float y2, int frame2)
{
    ImageData* a = image(image1);
    ImageData* b = image(image2);
    PixelBuf* fa = frameOf(image1, frame1);
    PixelBuf* fb = frameOf(image2, frame2);
    if (!a || !b || !fa || !fb)
        return false;
    Axis ax, ay, bx, by;
    if (!coverage(ax, ay, *a, x1, y1) || !coverage(bx, by, *b, x2, y2))
        return false;
    int xs = std::max(ax.d0, bx.d0), xe = std::min(ax.d1, bx.d1);
    int ys = std::max(ay.d0, by.d0), ye = std::min(ay.d1, by.d1);
    for (int py = ys; py < ye; ++py) {
        const uint32_t* ra = &fa->px[static_cast<size_t>(ay.i0[static_cast<size_t>(py - ay.d0)]) * fa->w];
        const uint32_t* rb = &fb->px[static_cast<size_t>(by.i0[static_cast<size_t>(py - by.d0)]) * fb->w];
        for (int px = xs; px < xe; ++px) {
            if ((ra[ax.i0[static_cast<size_t>(px - ax.d0)]] >> 24) >= 128
                && (rb[bx.i0[static_cast<size_t>(px - bx.d0)]] >> 24) >= 128)
                return true;
        }
    }
    return false;
}

} // namespace pl
