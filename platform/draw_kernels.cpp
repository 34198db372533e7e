// The row kernels of the drawing (draw_kernels.h): eight pixels at a time on machines with AVX2
// (chosen at run time), four at a time with SSE2, the rest one at a time. Each vector helper is
// written once per width, and every step is the integer arithmetic of the one-pixel form.
#include "platform/draw_kernels.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 kernels are compiled only for GCC-style compilers on x86-64, through per-function
// target attributes, and are used only when haveAvx2 finds AVX2 on the running machine.
#define QV_AVX2 1
#else
#define QV_AVX2 0
#endif

namespace pl::core {

namespace {

#if defined(__SSE2__)
    // x * y / 255 on 16-bit lanes, rounded as mul8.
    inline __m128i mulDiv255x4(__m128i x, __m128i y)
    {
        // The same rounding as mul8. For x = y = 255, t = 65153 and t >> 8 = 254, so (65153 + 254)
        // >> 8 = 255. The largest sum, 65407, still fits an unsigned 16-bit lane, so the lanes
        // never wrap.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    }

    // The alpha lane of each pixel of 16-bit lanes, in all four of its lanes.
    inline __m128i alphaOf16x4(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

    // Pixels of a and b mixed, w/256 of b per channel: wlo holds the weights of pixels 0 and 1,
    // whi those of 2 and 3, once per channel.
    inline __m128i mix4(__m128i a, __m128i b, __m128i wlo, __m128i whi)
    {
        // The same arithmetic as lerp, per channel. 255 * (256 - w) + 255 * w is at most 65280, so
        // the 16-bit sums never overflow, and w = 0 gives a unchanged.
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi16(256);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wlo)),
            _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wlo));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, whi)),
            _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), whi));
        // After the shift each lane is at most 255, so the saturating pack only narrows the lanes
        // back to bytes.
        return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    }

    // Four plain texels premultiplied.
    inline __m128i premultiply4(__m128i p)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        __m128i a = _mm_and_si128(p, alphaBits);
        // Lanes whose alpha is 0 become all ones here. They are used both to test for a masked
        // picture and to zero those texels.
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        // Clear or opaque texels only (a masked picture): clear ones become 0.
        if (_mm_movemask_epi8(_mm_or_si128(clear, _mm_cmpeq_epi32(a, alphaBits))) == 0xFFFF)
            return _mm_andnot_si128(clear, p);
        // General case: each channel times its own alpha, rounded as mul8.
        __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        lo = mulDiv255x4(lo, alphaOf16x4(lo));
        hi = mulDiv255x4(hi, alphaOf16x4(hi));
        // The alpha lane came out as alpha times alpha, not alpha. So the alpha byte is masked off
        // and the original alpha is put back.
        return _mm_or_si128(_mm_andnot_si128(alphaBits, _mm_packus_epi16(lo, hi)), a);
    }

    // The colour times alpha and the alpha of the drawing state, in the lanes of two pixels.
    inline __m128i modK16(const Mod& m)
    {
        // The lane order b, g, r, a matches the byte order of an ARGB pixel in memory once
        // unpacked to 16-bit lanes. It is repeated because one unpacked register holds two pixels.
        return _mm_setr_epi16(static_cast<short>(m.kb), static_cast<short>(m.kg), static_cast<short>(m.kr),
            static_cast<short>(m.ka), static_cast<short>(m.kb), static_cast<short>(m.kg), static_cast<short>(m.kr),
            static_cast<short>(m.ka));
    }

    // Four premultiplied pixels blended over d[0..3], the arithmetic of put<ALPHABLEND>:
    // d = p + d * (255 - alpha of p) / 255. Nothing for four clear ones, a copy for four opaque
    // ones drawn unmodulated.
    template <bool Modulated> inline void over4At(uint32_t* d, __m128i p, __m128i k16)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        __m128i a = _mm_and_si128(p, alphaBits);
        // All four pixels have alpha 0, so the destination stays as it is, as in put. When
        // modulation drives a non-zero alpha to 0, the general path below leaves d unchanged all
        // the same.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF)
            return;
        // Only without modulation: a modulated alpha could fall below 255, so modulated pixels
        // always take the general path.
        if (!Modulated && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), p);
            return;
        }
        const __m128i c255 = _mm_set1_epi16(255);
        __m128i plo = _mm_unpacklo_epi8(p, zero), phi = _mm_unpackhi_epi8(p, zero);
        // Every channel, alpha included, is scaled by the drawing state, exactly as put's
        // Modulated step. So the alpha used below is already modulated.
        if constexpr (Modulated) {
            plo = mulDiv255x4(plo, k16);
            phi = mulDiv255x4(phi, k16);
        }
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // The destination's alpha lane is scaled as well, but it is overwritten when the result is
        // ORed with alphaBits.
        __m128i dlo = mulDiv255x4(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(c255, alphaOf16x4(plo)));
        __m128i dhi = mulDiv255x4(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(c255, alphaOf16x4(phi)));
        __m128i out = _mm_packus_epi16(_mm_add_epi16(dlo, plo), _mm_add_epi16(dhi, phi));
        // As in put, every blended pixel comes out opaque.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(out, alphaBits));
    }
#endif

#if QV_AVX2
    // Evaluated once, at static initialisation. Every dispatch below reads this flag.
    const bool haveAvx2 = __builtin_cpu_supports("avx2");

// The target attribute lets AVX2 intrinsics compile in these functions without AVX2 for the whole
// file. Calling them is only allowed behind haveAvx2.
#define QV_AVX2_FN __attribute__((target("avx2")))

    // The helpers above, eight pixels wide.
    QV_AVX2_FN inline __m256i mulDiv255x8(__m256i x, __m256i y)
    {
        __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
        return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    }

    // The 256-bit shuffles work within each 128-bit half. So this is alphaOf16x4 applied to pixels
    // 0..3 and 4..7 separately.
    QV_AVX2_FN inline __m256i alphaOf16x8(__m256i v)
    {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
    }

    // wlo: the weights of pixels 0, 1 and 4, 5; whi: of 2, 3 and 6, 7 (as the in-lane unpacking
    // pairs them).
    QV_AVX2_FN inline __m256i mix8(__m256i a, __m256i b, __m256i wlo, __m256i whi)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i full = _mm256_set1_epi16(256);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wlo)),
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wlo));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, whi)),
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), whi));
        return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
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

    // Each 128-bit half of an unpacked 256-bit register holds two pixels, so both halves need the
    // same two-pixel constant.
    QV_AVX2_FN inline __m256i modK16x8(const Mod& m)
    {
        const __m128i half = modK16(m);
        return _mm256_setr_m128i(half, half);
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

    // The eight-pixel blocks of the kernels below; each gives back where the narrower forms go on.
    QV_AVX2_FN int premultiplyRow8(const uint32_t* s, int k, int end, uint32_t* out)
    {
        // end is exclusive. Whatever is left, fewer than eight texels, is done by the SSE2 and
        // scalar loops from the returned k.
        for (; k + 8 <= end; k += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                premultiply8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k))));
        return k;
    }

    QV_AVX2_FN int mixAcross8(const uint32_t* s, const int* c0, const int* c1, const uint8_t* runs, const uint16_t* w4,
        uint32_t* h, int n, uint32_t& any, uint32_t& all)
    {
        // OR and AND of every output pixel. Their alpha bytes later tell whether the row is all
        // clear or all opaque.
        __m256i anyv = _mm256_setzero_si256(), allv = _mm256_set1_epi32(-1);
        const int* base = reinterpret_cast<const int*>(s);
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            __m256i a, b;
            // A plain load reads the eight texels that start at c0[k] (and c1[k]). It gives the
            // right pixels only when the block's indices run one after another, which is what a
            // set runs entry stands for. Other blocks gather one texel per index.
            if (runs[k / 8]) {
                a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c0[k]));
                b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c1[k]));
            } else {
                // Scale 4 makes each index count in 32-bit texels, not bytes.
                a = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c0 + k)), 4);
                b = _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c1 + k)), 4);
            }
            // w4 holds one 16-bit weight per channel, four per pixel. These two loads hold pixels
            // 0..3 and 4..7.
            __m256i w03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + k * 4));
            __m256i w47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + k * 4 + 16));
            // Selector 0x20 joins the low halves (pixels 0, 1 and 4, 5) and 0x31 the high halves
            // (2, 3 and 6, 7). That is the pairing the in-lane unpacking in mix8 needs.
            __m256i out
                = mix8(a, b, _mm256_permute2x128_si256(w03, w47, 0x20), _mm256_permute2x128_si256(w03, w47, 0x31));
            anyv = _mm256_or_si256(anyv, out);
            allv = _mm256_and_si256(allv, out);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + k), out);
        }
        // The vector OR and AND are folded into the caller's any and all. The narrower loops then
        // go on accumulating into the same values.
        alignas(32) uint32_t lanes[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), anyv);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 8), allv);
        for (int i = 0; i < 8; ++i) {
            any |= lanes[i];
            all &= lanes[8 + i];
        }
        return k;
    }

    // Without `d`: the mixed rows into `out`; with it, blended over d.
    template <bool Modulated>
    QV_AVX2_FN int mixDown8(
        const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* out, uint32_t* d, int n, const Mod& m)
    {
        // Every pixel of the row shares the one vertical weight, so the same vector serves as both
        // weight arguments of mix8.
        const __m256i w = _mm256_set1_epi16(static_cast<short>(wy));
        const __m256i k16 = modK16x8(m);
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0 + k));
            // A weight of 0 means row h0 alone, and h1 is not read at all.
            if (wy)
                p = mix8(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1 + k)), w, w);
            if (d)
                over8At<Modulated>(d + k, p, k16);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), p);
        }
        return k;
    }

    template <bool Modulated>
    QV_AVX2_FN int nearestOver8(const uint32_t* row, const int* c0, bool straight, uint32_t* d, int n, const Mod& m)
    {
        const __m256i k16 = modK16x8(m);
        const int* base = reinterpret_cast<const int*>(row);
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            // straight means the whole row reads consecutive texels from c0[0], so one load
            // replaces the gather.
            __m256i t = straight
                ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + c0[0] + k))
                : _mm256_i32gather_epi32(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c0 + k)), 4);
            // Texels are read plain and premultiplied here, just before the blend.
            over8At<Modulated>(d + k, premultiply8(t), k16);
        }
        return k;
    }
#undef QV_AVX2_FN
#endif

    // Source row `s` premultiplied over texels [lo, hi] into `out` (same indices).
    void premultiplyRow(const uint32_t* s, int lo, int hi, uint32_t* out)
    {
        // hi is inclusive, so each vector loop stops at hi + 1. out is written at the source's own
        // indices, so it must reach hi + 1 entries.
        int k = lo;
#if QV_AVX2
        if (haveAvx2)
            k = premultiplyRow8(s, k, hi + 1, out);
#endif
#if defined(__SSE2__)
        for (; k + 4 <= hi + 1; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                premultiply4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k))));
#endif
        for (; k <= hi; ++k)
            out[k] = premultiply(s[k]);
    }

    // Mixes source row `s` across: h[k] = texels c0[k] and c1[k] mixed by their weight. Tells
    // whether the row came out all clear or all opaque.
    uint8_t mixAcross(const uint32_t* s, const int* c0, const int* c1, const uint8_t* runs, const uint32_t* cw,
        const uint16_t* w4, uint32_t* h, int n)
    {
        int k = 0;
        // any starts empty and all starts full, so a row of n = 0 reports both clear and opaque.
        uint32_t any = 0, all = 0xFFFFFFFFu;
#if QV_AVX2
        if (haveAvx2)
            k = mixAcross8(s, c0, c1, runs, w4, h, n, any, all);
#else
        (void)runs;
#endif
#if defined(__SSE2__)
        __m128i anyv = _mm_setzero_si128(), allv = _mm_set1_epi32(-1);
        for (; k + 4 <= n; k += 4) {
            // SSE2 has no gather, so the four lanes are filled from scalar reads.
            __m128i a = _mm_setr_epi32(static_cast<int>(s[c0[k]]), static_cast<int>(s[c0[k + 1]]),
                static_cast<int>(s[c0[k + 2]]), static_cast<int>(s[c0[k + 3]]));
            __m128i b = _mm_setr_epi32(static_cast<int>(s[c1[k]]), static_cast<int>(s[c1[k + 1]]),
                static_cast<int>(s[c1[k + 2]]), static_cast<int>(s[c1[k + 3]]));
            // Four pixels times four channel weights make 16 values: the first load covers pixels
            // 0 and 1, the second pixels 2 and 3.
            __m128i out = mix4(a, b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + k * 4)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + k * 4 + 8)));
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
        // lerp(a, a, w) is (a * 256) >> 8, which equals a, so equal texels skip the mix and give
        // the same pixel. cw holds the one weight per column that the scalar lerp uses.
        for (; k < n; ++k) {
            uint32_t a = s[c0[k]], b = s[c1[k]];
            h[k] = a == b ? a : lerp(a, b, cw[k]);
            any |= h[k];
            all &= h[k];
        }
        // Only the alpha bytes of the OR and AND are tested: alpha 0 in the OR means every pixel
        // is clear, 255 in the AND means every pixel is opaque.
        return static_cast<uint8_t>(((any >> 24) == 0 ? kRowClear : 0) | ((all >> 24) == 255 ? kRowOpaque : 0));
    }

    // Rows h0 and h1 mixed down by wy, into `out`, or, with `d`, blended over d.
    template <bool Modulated>
    void mixDown(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* out, uint32_t* d, int n, const Mod& m)
    {
        int k = 0;
#if QV_AVX2
        if (haveAvx2)
            k = mixDown8<Modulated>(h0, h1, wy, out, d, n, m);
#endif
#if defined(__SSE2__)
        const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
        const __m128i k16 = modK16(m);
        for (; k + 4 <= n; k += 4) {
            __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k));
            if (wy)
                p = mix4(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k)), w, w);
            if (d)
                over4At<Modulated>(d + k, p, k16);
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), p);
        }
#endif
        for (; k < n; ++k) {
            // Rows h0 and h1 are already premultiplied, so put runs with Premul set and does not
            // premultiply again.
            const uint32_t p = wy ? lerp(h0[k], h1[k], wy) : h0[k];
            if (d)
                put<ALPHABLEND, Modulated, true>(d[k], p, m);
            else
                out[k] = p;
        }
    }

    // One buffer set per thread, reused and regrown call after call. The reference that
    // mixSourceRows returns points into it.
    thread_local MixedRows mixed;

} // namespace

const MixedRows& mixSourceRows(const PixelBuf& src, const Axis& ax, const Axis& ay)
{
    MixedRows& r = mixed;
    // n is the number of display columns the draw covers; every kept row has that many pixels.
    r.n = ax.d1 - ax.d0;
    r.lo = ay.lo;
    const size_t rows = static_cast<size_t>(ay.hi - ay.lo + 1);
    r.px.resize(rows * static_cast<size_t>(r.n));
    r.flags.resize(rows);
    // Sized to the full source width because premultiplyRow writes at source indices ax.lo ..
    // ax.hi.
    r.premultiplied.resize(static_cast<size_t>(src.w));
    // An opaque picture is unchanged by premultiplying, so its rows are read in place.
    const bool opaque = src.opaque();
    for (int row = ay.lo; row <= ay.hi; ++row) {
        const uint32_t* s = src.px.data() + static_cast<size_t>(row) * static_cast<size_t>(src.w);
        if (!opaque) {
            premultiplyRow(s, ax.lo, ax.hi, r.premultiplied.data());
            s = r.premultiplied.data();
        }
        // row() only gives const access, but r.px belongs to this thread's buffers and is being
        // filled here.
        r.flags[static_cast<size_t>(row - r.lo)] = mixAcross(s, ax.i0.data(), ax.i1.data(), ax.run8.data(), ax.w.data(),
            ax.w4.data(), const_cast<uint32_t*>(r.row(row)), r.n);
    }
    return r;
}

void mixDownRow(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* out, int n)
{
    // The zeroed Mod is never read: with Modulated false and no destination, nothing is blended.
    mixDown<false>(h0, h1, wy, out, nullptr, n, Mod {});
}

template <bool Modulated>
void mixDownOver(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* d, int n, const Mod& m)
{
    mixDown<Modulated>(h0, h1, wy, nullptr, d, n, m);
}
// Explicit instantiations, so the template declared in the header links for both modulation
// settings.
template void mixDownOver<false>(const uint32_t*, const uint32_t*, uint32_t, uint32_t*, int, const Mod&);
template void mixDownOver<true>(const uint32_t*, const uint32_t*, uint32_t, uint32_t*, int, const Mod&);

template <bool Modulated> void nearestOver(const uint32_t* row, const Axis& ax, uint32_t* d, int n, const Mod& m)
{
    int k = 0;
    const int* c0 = ax.i0.data();
#if QV_AVX2
    if (haveAvx2)
        k = nearestOver8<Modulated>(row, c0, ax.straight, d, n, m);
#endif
#if defined(__SSE2__)
    const __m128i k16 = modK16(m);
    // Consecutive texels from c0[0] on, read with plain loads; otherwise each lane is filled by
    // index.
    if (ax.straight) {
        const uint32_t* s = row + c0[0];
        for (; k + 4 <= n; k += 4)
            over4At<Modulated>(d + k, premultiply4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k))), k16);
    } else {
        for (; k + 4 <= n; k += 4) {
            __m128i t = _mm_setr_epi32(static_cast<int>(row[c0[k]]), static_cast<int>(row[c0[k + 1]]),
                static_cast<int>(row[c0[k + 2]]), static_cast<int>(row[c0[k + 3]]));
            over4At<Modulated>(d + k, premultiply4(t), k16);
        }
    }
#endif
    // Tail texels are plain. put with Premul false premultiplies each one before blending.
    for (; k < n; ++k)
        put<ALPHABLEND, Modulated, false>(d[k], row[c0[k]], m);
}
template void nearestOver<false>(const uint32_t*, const Axis&, uint32_t*, int, const Mod&);
template void nearestOver<true>(const uint32_t*, const Axis&, uint32_t*, int, const Mod&);

// No premultiplying or blending: opaque texels are copied as they are. A runs entry marks a block
// whose eight indices are consecutive, so it is copied with one memcpy.
void copyNearest(const uint32_t* row, const int* c0, const uint8_t* runs, uint32_t* d, int n)
{
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        if (runs[k / 8])
            std::memcpy(d + k, row + c0[k], sizeof(uint32_t) * 8);
        else
            for (int j = k; j < k + 8; ++j)
                d[j] = row[c0[j]];
    }
    // The last n % 8 pixels have no runs entry and are copied one at a time.
    for (; k < n; ++k)
        d[k] = row[c0[k]];
}

} // namespace pl::core
