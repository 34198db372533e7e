// The drawing calls (DrawImage, TileImage, DrawPixmap, ImagesCollide) on the software renderer
// both back ends share: frames are drawn into the back buffer scaled about their handle, sampled
// bilinearly (filtered pictures) or by nearest texel (draw_sampling.h), and combined by the
// blend mode: masked (texel alpha >= 0.5 drawn opaque, else skipped), solid (copied) or alpha
// (source over), by the row kernels of draw_kernels.h. A filtered picture drawn alpha-blended
// at the same place and scale frame after frame comes from the store of kept drawn pictures
// (draw_kept.h).
#include "platform/core.h"
#include "platform/draw_kept.h"
#include "platform/draw_kernels.h"
#include "platform/draw_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pl {

namespace core {

    namespace {

        template <int BlendMode, bool Modulated, bool Bilinear>
        void blit(const PixelBuf& src, const Axis& ax, const Axis& ay, uint32_t* back, int backW, const Mod& m)
        {
            const int srcW = src.w;
            const uint32_t* px = src.px.data();
            const int n = ax.d1 - ax.d0;
            const int* c0 = ax.i0.data();
            // Filtered: each source row is premultiplied and mixed across once per draw, then rows
            // are mixed down; a scaled-up frame reuses a source row for several display rows.
            const MixedRows* mixed = nullptr;
            if constexpr (Bilinear)
                mixed = &mixSourceRows(src, ax, ay);
            for (int ky = 0; ky < ay.d1 - ay.d0; ++ky) {
                uint32_t* d = back + static_cast<size_t>(ay.d0 + ky) * static_cast<size_t>(backW) + ax.d0;
                const uint32_t* rowA = px + static_cast<size_t>(ay.i0[static_cast<size_t>(ky)]) * srcW;
                if constexpr (Bilinear) {
                    const uint32_t* h0 = mixed->row(ay.i0[static_cast<size_t>(ky)]);
                    const uint32_t* h1 = mixed->row(ay.i1[static_cast<size_t>(ky)]);
                    const uint32_t wy = ay.w[static_cast<size_t>(ky)];
                    if constexpr (BlendMode == ALPHABLEND) {
                        // Rows that mix to clear draw nothing; unmodulated rows that mix to
                        // opaque are copied.
                        const uint8_t f0 = mixed->flag(ay.i0[static_cast<size_t>(ky)]);
                        const uint8_t f1 = wy ? mixed->flag(ay.i1[static_cast<size_t>(ky)]) : f0;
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
            if (pixelsSkipped())
                return;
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
                if (bilinear && drawKept(src, ax, ay, sighting, m, plain))
                    return;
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
    if (x0 >= x1 || pixelsSkipped())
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
