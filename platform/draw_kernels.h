// The pixel arithmetic of the drawing and its row kernels: one pixel at a time here, four at a
// time with SSE2 and eight with AVX2 in draw_kernels.cpp, every width with the same integer
// arithmetic, so a draw gives the same pixels on any machine. Pictures are kept as loaded (plain
// ARGB); filtering and alpha blending premultiply the texels they read on the way.
#pragma once

#include "platform/core.h"
#include "platform/draw_sampling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pl::core {

// x * y / 255, rounded, for x and y in 0 .. 255.
inline uint32_t mul8(uint32_t x, uint32_t y)
{
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// The colour channels of c times k / 255, each rounded as mul8 (alpha 0).
inline uint32_t scaleColour(uint32_t c, uint32_t k)
{
    uint32_t rb = (c & 0xFF00FFu) * k + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = (c & 0xFF00u) * k + 0x8000u;
    g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
    return rb | g;
}

// A plain ARGB texel with its colour multiplied by its alpha.
inline uint32_t premultiply(uint32_t c)
{
    uint32_t a = c >> 24;
    if (a == 255)
        return c;
    if (a == 0)
        return 0;
    return (a << 24) | scaleColour(c, a);
}

// Mixes two premultiplied pixels, w/256 of b.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    uint32_t ag = (((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

struct Recip {
    uint32_t v[256];
    Recip()
    {
        v[0] = 0;
        for (int a = 1; a < 256; ++a)
            v[a] = static_cast<uint32_t>((255u * 65536u + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a));
    }
};
inline const Recip recip;

// A premultiplied pixel of alpha a back to plain ARGB.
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

// The drawing state's colour and alpha, as a draw modulates its texels by them.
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
        // The opaque pixel below keeps (255 - a) / 255 of its colour.
        d = 0xFF000000u | ((scaleColour(d, 255u - a) + (p & 0xFFFFFFu)) & 0xFFFFFFu);
    }
}

constexpr uint8_t kRowClear = 1, kRowOpaque = 2;

// The source rows a filtered draw reads, each premultiplied and mixed across once into the
// draw's columns: a scaled-up frame reuses a source row for several display rows.
struct MixedRows {
    std::vector<uint32_t> px; // rows lo .. hi of n pixels
    std::vector<uint8_t> flags; // per row: came out all clear (kRowClear), all opaque (kRowOpaque)
    std::vector<uint32_t> premultiplied; // one source row, premultiplied on the way
    int lo = 0, n = 0;
    const uint32_t* row(int r) const { return px.data() + static_cast<size_t>(r - lo) * static_cast<size_t>(n); }
    uint8_t flag(int r) const { return flags[static_cast<size_t>(r - lo)]; }
};
// The rows ay.lo .. ay.hi of the frame mixed across by ax, into rows kept per thread (valid
// until the next call).
const MixedRows& mixSourceRows(const PixelBuf& src, const Axis& ax, const Axis& ay);

// Rows h0 and h1 mixed down by wy (not 0) into out: the pixels a filtered draw blends.
void mixDownRow(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* out, int n);
// One display row of a filtered alpha-blended draw: rows h0 and h1 mixed down by wy, over d.
template <bool Modulated>
void mixDownOver(const uint32_t* h0, const uint32_t* h1, uint32_t wy, uint32_t* d, int n, const Mod& m);
// One display row of an alpha-blended draw by nearest texel, from plain texels.
template <bool Modulated> void nearestOver(const uint32_t* row, const Axis& ax, uint32_t* d, int n, const Mod& m);
// One display row of opaque texels by nearest texel: blocks of eight that read eight texels in a
// row are copied whole.
void copyNearest(const uint32_t* row, const int* c0, const uint8_t* runs, uint32_t* d, int n);

} // namespace pl::core
