// How long the software renderer takes to draw one play-screen frame: a full room (four planes
// of 104 cells of 48 by 48 pixels under the screen-mode-0 scale 1.026 by 1.25, plane 1 crisp,
// the others filtered), plus 40 sprites, with alpha blending as in play. Prints milliseconds per
// frame (the median of 200); a frame of the game lasts 40 ms. The cells are drawn at the same
// places every frame, as a room's are, so from the second frame on their filtered pictures are
// blended from kept scaled copies; the sprites move, and are scaled anew at every draw.
#include "bench/back_buffer_fingerprint.h"
#include "bench/bench_clock.h"
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A 48 x 48 frame with a transparent border and a pattern, so masking and mixing both happen.
pl::Image makeFrame(int seed, int flags, bool holes)
{
    pl::Pixmap p = pl::CreatePixmap(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            bool hole = holes && (x < 4 || y < 4 || x > 43 || ((x * 7 + y * 3 + seed) % 11) == 0);
            uint32_t argb = hole ? 0xFFFF00FFu
                                 : 0xFF000000u | (static_cast<uint32_t>((x * 5 + seed) & 255) << 16)
                    | (static_cast<uint32_t>((y * 5 + seed * 3) & 255) << 8) | static_cast<uint32_t>((x ^ y) & 255);
            pl::WritePixel(p, x, y, argb);
        }
    pl::Image img = pl::LoadImageFromPixmap(p, flags);
    pl::FreePixmap(p);
    return img;
}

// Both clocks' medians over the frames.
template <class F> bench::Spent msPerFrame(int frames, F&& draw)
{
    std::vector<bench::Spent> times;
    for (int i = 0; i < frames; ++i) {
        const bench::Stopwatch watch;
        draw(i);
        times.push_back(watch.elapsed());
    }
    return bench::quantile(times, 0.5);
}

} // namespace

int main()
{
    pl::Init(pl::Backend::Headless);
    pl::Graphics(640, 480, 0, 60, 0);
    pl::SetMaskColor(255, 0, 255);
    pl::SetBlend(pl::ALPHABLEND);
    const float zoom = 1.026f, zoom2 = 1.25f;

    std::vector<pl::Image> planes[4];
    for (int k = 0; k < 104; ++k) {
        planes[0].push_back(makeFrame(k, pl::DYNAMICIMAGE, false)); // plane 1: dynamic, crisp
        for (int p = 1; p < 4; ++p)
            planes[p].push_back(makeFrame(k * 4 + p, pl::DEFAULT_IMAGE_FLAGS, true));
    }
    std::vector<pl::Image> sprites;
    for (int s = 0; s < 40; ++s)
        sprites.push_back(makeFrame(1000 + s, pl::DEFAULT_IMAGE_FLAGS, true));

    auto drawPlane = [&](int p) {
        for (int k = 0; k < 104; ++k) {
            int c = k % 13, r = k / 13;
            pl::DrawImage(planes[p][static_cast<size_t>(k)], c * 48 * zoom, r * 48 * zoom2);
        }
    };
    auto drawSprites = [&](int frame) {
        for (int s = 0; s < 40; ++s)
            pl::DrawImage(sprites[static_cast<size_t>(s)], static_cast<float>((s * 37 + frame * 3) % 600) * zoom,
                static_cast<float>((s * 53 + frame) % 400) * zoom2);
    };

    pl::SetScale(zoom, zoom2);
    const int frames = 200;
    bench::Spent full = msPerFrame(frames, [&](int frame) {
        pl::Cls();
        for (int p = 0; p < 4; ++p)
            drawPlane(p);
        drawSprites(frame);
        pl::Flip(0);
    });
    bench::Spent plane1 = msPerFrame(frames, [&](int) { drawPlane(0); });
    bench::Spent filtered = msPerFrame(frames, [&](int) {
        for (int p = 1; p < 4; ++p)
            drawPlane(p);
    });
    bench::Spent sprite = msPerFrame(frames, [&](int frame) { drawSprites(frame); });
    bench::Spent clsFlip = msPerFrame(frames, [&](int) {
        pl::Cls();
        pl::Flip(0);
    });
    // The same frame once more for its fingerprint, then tinted and half transparent.
    pl::Cls();
    for (int p = 0; p < 4; ++p)
        drawPlane(p);
    drawSprites(7);
    const uint64_t plain = fingerprint();
    pl::SetColor(200, 150, 100);
    pl::SetAlpha(0.5f);
    for (int p = 0; p < 4; ++p)
        drawPlane(p);
    drawSprites(9);
    pl::SetColor(255, 255, 255);
    pl::SetAlpha(1.0f);
    const uint64_t tinted = fingerprint();

    pl::SetScale(1, 1);
    bench::Spent unscaled = msPerFrame(frames, [&](int) {
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 104; ++k)
                pl::DrawImage(planes[p][static_cast<size_t>(k)], (k % 13) * 48.0f, (k / 13) * 48.0f);
    });

    std::printf("draw_frame: full room frame (4 x 104 cells at 1.026 x 1.25 + 40 sprites, Cls, Flip): %.2f ms CPU "
                "(%.1f%% of a 40 ms frame), %.2f ms wall\n",
        full.cpu, full.cpu / 40.0 * 100.0, full.wall);
    std::printf("  plane 1, crisp:            %.2f ms CPU, %.2f ms wall\n", plane1.cpu, plane1.wall);
    std::printf("  planes 2-4, filtered:      %.2f ms CPU, %.2f ms wall (from kept scaled copies)\n", filtered.cpu,
        filtered.wall);
    std::printf("  40 sprites, filtered:      %.2f ms CPU, %.2f ms wall (moving: scaled at every draw)\n", sprite.cpu,
        sprite.wall);
    std::printf("  Cls + Flip (headless):     %.2f ms CPU, %.2f ms wall\n", clsFlip.cpu, clsFlip.wall);
    std::printf("  4 x 104 cells unscaled:    %.2f ms CPU, %.2f ms wall\n", unscaled.cpu, unscaled.wall);
    std::printf("  pictures: frame %016llx, tinted %016llx, unscaled %016llx\n", static_cast<unsigned long long>(plain),
        static_cast<unsigned long long>(tinted), static_cast<unsigned long long>(fingerprint()));
    return 0;
}
