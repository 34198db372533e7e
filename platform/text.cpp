// Text in DejaVu Sans Mono through SDL2_ttf. A text is rasterised at the size it will be shown
// (the base size times the vertical scale) and drawn like a picture with its top-left corner at
// the position, so scaled text stays crisp. Rendered texts are kept for the next frames, since
// the screens draw the same labels every frame, and so is each one's last stretch to its layout
// size: a label drawn again at the same scale is then a plain copy instead of a new smoothing.
#include "platform/core.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef QV_FONT_PATH
#define QV_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace pl {

namespace core {

    namespace {
        constexpr int BASE_SIZE = 10; // pixels; a line is 13 pixels high at scale 1
        constexpr size_t CACHE_LIMIT = 512;

        bool ttfReady = false;
        bool ttfFailed = false;
        // One open font per size, kept open for the life of the process; the table itself is
        // never destroyed, so the fonts stay reachable to the very end (no leak at exit).
        std::map<int, TTF_Font*>& fonts = *new std::map<int, TTF_Font*>;
        struct Rendered {
            PixelPtr raster; // white letters at the raster size
            int layoutW = 0, layoutH = 0; // the text's size unscaled
            // The raster smoothed to the layout at the last scale it was drawn with, as white
            // letters whose alpha is their coverage there.
            float fx = 0, fy = 0;
            PixelPtr stretched;
        };
        std::map<std::pair<std::string, int>, Rendered> rendered;

        bool measure(const std::string& text, int size, int& w, int& h);

        TTF_Font* font(int size)
        {
            if (ttfFailed)
                return nullptr;
            if (!ttfReady) {
                if (TTF_Init() != 0) {
                    std::fprintf(stderr, "text: %s\n", TTF_GetError());
                    ttfFailed = true;
                    return nullptr;
                }
                ttfReady = true;
            }
            auto it = fonts.find(size);
            if (it != fonts.end())
                return it->second;
            TTF_Font* f = TTF_OpenFont(QV_FONT_PATH, size);
            if (!f) {
                std::fprintf(stderr, "text: cannot open the font %s: %s\n", QV_FONT_PATH, TTF_GetError());
                ttfFailed = true;
                return nullptr;
            }
            fonts[size] = f;
            return f;
        }

        // Texts are bytes of the game's own (Latin-1 at most): SDL_ttf's Latin-1 calls take them.
        Rendered* render(const std::string& text, int size)
        {
            auto key = std::make_pair(text, size);
            auto it = rendered.find(key);
            if (it != rendered.end())
                return &it->second;
            TTF_Font* f = font(size);
            if (!f)
                return nullptr;
            SDL_Surface* s = TTF_RenderText_Blended(f, text.c_str(), SDL_Color { 255, 255, 255, 255 });
            if (!s)
                return nullptr;
            auto buf = std::make_shared<PixelBuf>();
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!argb)
                return nullptr;
            buf->w = argb->w;
            buf->h = argb->h;
            buf->px.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const uint32_t* row
                    = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                std::copy(row, row + argb->w, &buf->px[static_cast<size_t>(y) * static_cast<size_t>(argb->w)]);
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            Rendered r;
            if (!measure(text, BASE_SIZE, r.layoutW, r.layoutH) || buf->w <= 0 || buf->h <= 0)
                return nullptr;
            r.raster = std::move(buf);
            if (rendered.size() >= CACHE_LIMIT)
                rendered.clear();
            return &rendered.emplace(key, std::move(r)).first->second;
        }

        // Smooths the raster to the scale (fx, fy) once, by drawing it white at that scale onto
        // black: the sampling is the one every draw at a whole-pixel position would do, so the
        // copy drawn later gives the same pixels as drawing the raster scaled.
        const PixelBuf* stretched(Rendered& r, float fx, float fy)
        {
            if (r.stretched && r.fx == fx && r.fy == fy)
                return r.stretched.get();
            const int w = static_cast<int>(std::ceil(r.raster->w * fx)) + 1;
            const int h = static_cast<int>(std::ceil(r.raster->h * fy)) + 1;
            auto out = std::make_shared<PixelBuf>();
            out->w = w;
            out->h = h;
            out->px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
            Display& d = display();
            DrawState& s = drawState();
            const DrawState kept = s;
            std::swap(d.back, out->px);
            std::swap(d.w, out->w);
            std::swap(d.h, out->h);
            s.r = s.g = s.b = 255;
            s.alpha = 1.0f;
            {
                // The copy is kept for later draws: it is made whole even while draws write nothing.
                const PixelsWritten whole;
                drawBuffer(*r.raster, true, 0, 0, 0, 0, fx, fy, ALPHABLEND);
            }
            s = kept;
            std::swap(d.back, out->px);
            std::swap(d.w, out->w);
            std::swap(d.h, out->h);
            // White drawn over black leaves each pixel's coverage in every colour channel.
            for (uint32_t& p : out->px)
                p = ((p & 0xFFu) << 24) | 0xFFFFFFu;
            r.fx = fx;
            r.fy = fy;
            r.stretched = std::move(out);
            return r.stretched.get();
        }

        bool measure(const std::string& text, int size, int& w, int& h)
        {
            TTF_Font* f = font(size);
            w = h = 0;
            if (!f)
                return false;
            if (text.empty()) {
                h = TTF_FontHeight(f);
                return true;
            }
            return TTF_SizeText(f, text.c_str(), &w, &h) == 0;
        }
    } // namespace

    bool stretchedTextKept = true;

    void drawText(const std::string& text, float x, float y)
    {
        if (text.empty())
            return;
        const DrawState& s = drawState();
        float sx = s.scaleX, sy = s.scaleY;
        if (sx == 0 || sy == 0)
            return;
        int size = std::clamp(static_cast<int>(std::lround(BASE_SIZE * std::fabs(sy))), 1, 400);
        Rendered* r = render(text, size);
        if (!r)
            return;
        const PixelBuf& buf = *r->raster;
        // Laid out as the unscaled text stretched by the scale, drawn from the sharper raster.
        float fx = sx * static_cast<float>(r->layoutW) / static_cast<float>(buf.w);
        float fy = sy * static_cast<float>(r->layoutH) / static_cast<float>(buf.h);
        bool exact = std::fabs(fx - 1.0f) < 1e-6f && std::fabs(fy - 1.0f) < 1e-6f;
        // Solid blending would draw the text's box; text always keeps its letter shapes.
        int blend = s.blend == SOLIDBLEND ? ALPHABLEND : s.blend;
        const float px = std::round(x + s.originX), py = std::round(y + s.originY);
        if (!exact && stretchedTextKept && fx > 0 && fy > 0 && fx < 64 && fy < 64) {
            drawBuffer(*stretched(*r, fx, fy), false, px, py, 0, 0, 1, 1, blend);
            return;
        }
        drawBuffer(buf, !exact, px, py, 0, 0, fx, fy, blend);
    }

    int textWidth(const std::string& text)
    {
        int w, h;
        if (!measure(text, BASE_SIZE, w, h))
            return static_cast<int>(text.size()) * 6;
        return w;
    }

    int textHeight(const std::string& text)
    {
        int w, h;
        if (!measure(text, BASE_SIZE, w, h))
            return 13;
        return h;
    }

    void resetText() { rendered.clear(); }

} // namespace core

using namespace core;

void DrawText(const std::string& text, float x, float y)
{
    recordDraw(test::DrawCall::Text, 0, 0, x, y, text);
    drawText(text, x, y);
}

int TextWidth(const std::string& text) { return textWidth(text); }
int TextHeight(const std::string& text) { return textHeight(text); }

} // namespace pl
