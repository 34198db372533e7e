// Cost of drawing a whole room per frame on the headless software back end: the room step
// (planes 1 to 3, covers, both object passes, the marker) and the foreground step (plane 4
// and the snowflakes), at the scale of screen mode 0 and at scale 1. Uses the game's own
// pictures from the runnable folder, or made-up strips when they are not built yet.
#include "bench/back_buffer_fingerprint.h"
#include "bench/bench_clock.h"
#include "game/render/render_steps.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct StripFile {
    const char* name;
    int frames;
};
constexpr StripFile kStrips[] = { { "PLAN1.png", 432 }, { "PLAN2.png", 384 }, { "PLAN3.png", 384 }, { "PLAN4.png", 64 },
    { "nogi_pulya.png", 24 }, { "kssave.png", 1 }, { "flake.png", 1 } };

// Opaque frames with a transparent (magenta) border, so both blending paths are exercised.
void writeStandInStrips(const fs::path& dir)
{
    for (const StripFile& s : kStrips) {
        const int across = s.frames < 24 ? s.frames : 24;
        const int down = (s.frames + across - 1) / across;
        const pl::Pixmap p = pl::CreatePixmap(across * 48, down * 48);
        for (int y = 0; y < down * 48; ++y)
            for (int x = 0; x < across * 48; ++x) {
                const bool edge = x % 48 < 6 || y % 48 < 6;
                pl::WritePixel(p, x, y, edge ? 0xffff00ffu : 0xff000000u | static_cast<uint32_t>(x * 7 + y * 13));
            }
        pl::SavePixmapPNG(p, (dir / s.name).string());
        pl::FreePixmap(p);
    }
}

bool loadStrips(game::Game& g, const fs::path& dir)
{
    auto path = [&](const char* name) { return (dir / name).string(); };
    pl::SetMaskColor(255, 0, 255);
    g.kre = pl::LoadImage(path("kssave.png"));
    g.nogi_pulya = pl::LoadAnimImage(path("nogi_pulya.png"), 48, 48, 0, 24);
    g.tab = pl::LoadAnimImage(path("PLAN1.png"), 48, 48, 0, 432, pl::DYNAMICIMAGE);
    g.tab3 = pl::LoadAnimImage(path("PLAN2.png"), 48, 48, 0, 384);
    g.tab4 = pl::LoadAnimImage(path("PLAN3.png"), 48, 48, 0, 384);
    g.tab5 = pl::LoadAnimImage(path("PLAN4.png"), 48, 48, 0, 64);
    g.flake = pl::LoadImage(path("flake.png"));
    return g.kre && g.nogi_pulya && g.tab && g.tab3 && g.tab4 && g.tab5 && g.flake;
}

// A busy room: every plane filled, every cover drawn, half the objects in each pass, every
// shot and flake on screen: the most a room frame ever draws (625 pictures).
void busyRoom(game::Game& g)
{
    for (int c = 1; c <= 14; ++c)
        g.a[c] = (c - 1) * 48;
    for (int r = 1; r <= 9; ++r)
        g.b[r] = (r - 1) * 48;
    for (int k = 1; k <= rooms::kCells; ++k) {
        game::Cell& c = g.cells[k];
        c.f = k % 432;
        c.f3 = 1 + k % 383;
        c.f4 = 1 + (k * 3) % 383;
        c.f5 = 1 + k % 63;
        c.zatichka = 1;
        c.zatichka2 = 1;
        c.poison = k % 2 ? 0 : -10;
        c.px = g.a[rooms::cellColumn(k)] + 10;
        c.py = g.b[rooms::cellRow(k)] + 5;
        c.pf = k % 24;
        c.snow_x = (k * 61) % 640;
        c.snow_y = (k * 37) % 432;
    }
    g.old_level_X = g.level_x;
    g.old_level_Y = g.level_y;
    g.xkr = 200;
    g.ykr = 100;
}

bench::Spent msPerFrame(game::Game& g, int frames, bool foreground)
{
    const bench::Stopwatch watch;
    for (int i = 0; i < frames; ++i) {
        pl::Cls();
        game::draw_room(g);
        if (foreground)
            game::draw_foreground(g);
    }
    const bench::Spent spent = watch.elapsed();
    return { spent.cpu / frames, spent.wall / frames };
}

} // namespace

int main()
{
    pl::Init(pl::Backend::Headless);
    pl::Graphics(640, 480, 0, 60, 0);
    pl::SetBlend(pl::ALPHABLEND);
    auto g = std::make_unique<game::Game>();

    fs::path art = QV_RUN_DIR;
    const char* source = "the game's pictures";
    fs::path standIn;
    if (!fs::exists(art / "PLAN1.png")) {
        standIn = fs::temp_directory_path() / ("qv-bench-draw-room-" + std::to_string(::getpid()));
        fs::create_directories(standIn);
        writeStandInStrips(standIn);
        art = standIn;
        source = "made-up strips (the game's pictures are not built)";
    }
    const bool loaded = loadStrips(*g, art);
    if (!standIn.empty())
        fs::remove_all(standIn);
    if (!loaded) {
        std::printf("draw_room: the picture strips in %s did not load\n", art.string().c_str());
        return 1;
    }
    busyRoom(*g);
    std::printf("draw_room: a full room (625 pictures a frame) from %s, headless software back end\n", source);

    struct Mode {
        const char* name;
        float zoom, zoom2;
    } const modes[] = { { "scale 1.026 x 1.25 (screen mode 0)", 1.026f, 1.25f }, { "scale 1 x 1", 1.0f, 1.0f } };
    constexpr int frames = 200;
    for (const Mode& m : modes) {
        g->zoom = m.zoom;
        g->zoom2 = m.zoom2;
        pl::SetScale(m.zoom, m.zoom2);
        msPerFrame(*g, 5, true); // warm up
        const bench::Spent room = msPerFrame(*g, frames, false);
        const bench::Spent both = msPerFrame(*g, frames, true);
        std::printf(
            "  %-36s planes 1-3: %7.3f ms CPU/frame   with plane 4 and snow: %7.3f ms CPU/frame (%.0f frames/s)\n",
            m.name, room.cpu, both.cpu, 1000.0 / both.cpu);
        std::printf("  %-36s wall:       %7.3f ms/frame       with plane 4 and snow: %7.3f ms/frame\n", "", room.wall,
            both.wall);
        std::printf("  %-36s picture %016llx\n", "", static_cast<unsigned long long>(fingerprint()));
    }
    return 0;
}
