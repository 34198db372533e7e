// The sampling maps of a draw (draw_sampling.h): bilinear sampling mixes the two texels nearest a
// pixel's centre, clamped to the frame so strip neighbours never bleed in; nearest sampling
// takes the texel under the centre.
#include "platform/draw_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

namespace pl::core {

namespace {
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
} // namespace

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

Axis* AxisCache::get(double pos, double scale, double handle, int texels, int limit, bool bilinear)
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

} // namespace pl::core
