// The software renderer both back ends share: frames are drawn into the back buffer scaled
// about their handle, sampled bilinearly (filtered pictures, clamped to the frame so strip
// neighbours never bleed in) or by nearest texel, and combined by the blend mode: masked
// (texel alpha >= 0.5 drawn opaque, else skipped), solid (copied) or alpha (source over).
//
// A draw is axis aligned, so each destination column maps to the same texels in every row: the
// mapping is worked out once per column and once per row, and the inner loops only fetch and mix.
#include "platform/core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pl {

namespace core {

    namespace {

        // Where the destination pixels of one axis take their texels from.
        struct Axis {
            int d0 = 0, d1 = 0;         // destination pixels [d0, d1)
            std::vector<int> i0, i1;    // texel indices per destination pixel
            std::vector<uint32_t> w;    // weight of i1, 0 .. 256 (bilinear)
            bool weighted = false;      // some weight is not 0
        };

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
            a.i0.resize(n);
            a.i1.resize(n);
            a.w.resize(n);
            a.weighted = false;
            for (size_t k = 0; k < n; ++k) {
                double u = (a.d0 + static_cast<double>(k) + 0.5 - pos) / scale + handle;
                if (bilinear) {
                    double t = u - 0.5;
                    double fl = std::floor(t);
                    int i = static_cast<int>(fl);
                    uint32_t w = static_cast<uint32_t>(std::lround((t - fl) * 256.0));
                    if (w >= 256) {
                        w = 0;
                        ++i;
                    }
                    a.i0[k] = std::clamp(i, 0, texels - 1);
                    a.i1[k] = std::clamp(i + 1, 0, texels - 1);
                    a.w[k] = a.i0[k] == a.i1[k] ? 0 : w;
                    a.weighted |= a.w[k] != 0;
                } else {
                    int i = static_cast<int>(std::floor(u));
                    a.i0[k] = std::clamp(i, 0, texels - 1);
                    a.i1[k] = a.i0[k];
                    a.w[k] = 0;
                }
            }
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
            a.i0.resize(n);
            a.i1.resize(n);
            a.w.resize(n);
            a.weighted = false;
            for (size_t k = 0; k < n; ++k) {
                double local = std::fmod(static_cast<double>(k) + 0.5 - pos, period);
                if (local < 0)
                    local += period;
                double u = local / scale;
                if (bilinear) {
                    double t = u - 0.5;
                    double fl = std::floor(t);
                    int i = static_cast<int>(fl);
                    uint32_t w = static_cast<uint32_t>(std::lround((t - fl) * 256.0));
                    if (w >= 256) {
                        w = 0;
                        ++i;
                    }
                    a.i0[k] = std::clamp(i, 0, texels - 1);
                    a.i1[k] = std::clamp(i + 1, 0, texels - 1);
                    a.w[k] = a.i0[k] == a.i1[k] ? 0 : w;
                    a.weighted |= a.w[k] != 0;
                } else {
                    a.i0[k] = std::clamp(static_cast<int>(std::floor(u)), 0, texels - 1);
                    a.i1[k] = a.i0[k];
                    a.w[k] = 0;
                }
            }
            return true;
        }

        inline uint32_t mul8(uint32_t x, uint32_t y)
        {
            uint32_t t = x * y + 128;
            return (t + (t >> 8)) >> 8;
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
                    v[a] = static_cast<uint32_t>((255u * 65536u + static_cast<uint32_t>(a) / 2) / static_cast<uint32_t>(a));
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
        template <int BlendMode, bool Modulated, bool Premul>
        inline void put(uint32_t& d, uint32_t p, const Mod& m)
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

        template <int BlendMode, bool Modulated, bool Bilinear, bool Premul>
        void blit(const uint32_t* src, int srcW, const Axis& ax, const Axis& ay, uint32_t* back, int backW, const Mod& m)
        {
            const int n = ax.d1 - ax.d0;
            const int* c0 = ax.i0.data();
            const int* c1 = ax.i1.data();
            const uint32_t* cw = ax.w.data();
            for (int ky = 0; ky < ay.d1 - ay.d0; ++ky) {
                uint32_t* d = back + static_cast<size_t>(ay.d0 + ky) * static_cast<size_t>(backW) + ax.d0;
                const uint32_t* rowA = src + static_cast<size_t>(ay.i0[static_cast<size_t>(ky)]) * srcW;
                if constexpr (Bilinear) {
                    const uint32_t* rowB = src + static_cast<size_t>(ay.i1[static_cast<size_t>(ky)]) * srcW;
                    const uint32_t wy = ay.w[static_cast<size_t>(ky)];
                    for (int k = 0; k < n; ++k) {
                        uint32_t top = lerp(rowA[c0[k]], rowA[c1[k]], cw[k]);
                        uint32_t p = wy ? lerp(top, lerp(rowB[c0[k]], rowB[c1[k]], cw[k]), wy) : top;
                        put<BlendMode, Modulated, true>(d[k], p, m);
                    }
                } else {
                    for (int k = 0; k < n; ++k)
                        put<BlendMode, Modulated, Premul>(d[k], rowA[c0[k]], m);
                }
            }
        }

        template <int BlendMode, bool Modulated>
        void blitMode(const PixelBuf& src, bool bilinear, const Axis& ax, const Axis& ay, const Mod& m)
        {
            Display& disp = display();
            if (bilinear)
                blit<BlendMode, Modulated, true, true>(src.premul().data(), src.w, ax, ay, disp.back.data(), disp.w, m);
            else if (BlendMode == ALPHABLEND)
                blit<BlendMode, Modulated, false, true>(src.premul().data(), src.w, ax, ay, disp.back.data(), disp.w, m);
            else
                blit<BlendMode, Modulated, false, false>(src.px.data(), src.w, ax, ay, disp.back.data(), disp.w, m);
        }

        void blitAll(const PixelBuf& src, bool bilinear, const Axis& ax, const Axis& ay, int blend)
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
                white ? blitMode<SOLIDBLEND, false>(src, bilinear, ax, ay, m) : blitMode<SOLIDBLEND, true>(src, bilinear, ax, ay, m);
            } else if (blend == ALPHABLEND) {
                if (m.ka == 0)
                    return;
                white&& m.ka == 255 ? blitMode<ALPHABLEND, false>(src, bilinear, ax, ay, m)
                                    : blitMode<ALPHABLEND, true>(src, bilinear, ax, ay, m);
            } else {
                // Masked blending ignores the alpha of the drawing state, as only the texel's own
                // alpha decides.
                white ? blitMode<MASKBLEND, false>(src, bilinear, ax, ay, m) : blitMode<MASKBLEND, true>(src, bilinear, ax, ay, m);
            }
        }

        thread_local Axis axisX, axisY;

    } // namespace

    void drawBuffer(const PixelBuf& src, bool filtered, float x, float y, float handleX, float handleY, float scaleX,
        float scaleY, int blend)
    {
        Display& d = display();
        if (d.w <= 0 || src.w <= 0 || src.h <= 0 || !src.anyVisible())
            return;
        if (!buildAxis(axisX, x, scaleX, handleX, src.w, d.w, filtered)
            || !buildAxis(axisY, y, scaleY, handleY, src.h, d.h, filtered))
            return;
        // Texel-centred sampling (unscaled, on whole pixels) needs no mixing.
        bool bilinear = filtered && (axisX.weighted || axisY.weighted);
        blitAll(src, bilinear, axisX, axisY, blend);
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
    PixelBuf* f = frameOf(handle, frame);
    if (!img || !f)
        return;
    const DrawState& s = drawState();
    drawBuffer(*f, img->filtered, x + s.originX, y + s.originY, img->handleX, img->handleY, s.scaleX, s.scaleY, s.blend);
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
    if (!buildTileAxis(axisX, static_cast<double>(x) + s.originX, s.scaleX, f->w, d.w, img->filtered)
        || !buildTileAxis(axisY, static_cast<double>(y) + s.originY, s.scaleY, f->h, d.h, img->filtered))
        return;
    blitAll(*f, img->filtered && (axisX.weighted || axisY.weighted), axisX, axisY, s.blend);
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
