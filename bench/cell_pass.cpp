// How long one frame's cell pass takes over a full room: every cell holds a solid tile or a
// block, a platform, an object and a box, all five hero shots are flying, every cell's enemy
// shot is in the air, and the hero stands in the middle of it. Prints microseconds per pass
// (median of many); a frame of the game lasts 40 ms.
#include "bench/bench_clock.h"
#include "game/cells/cell_steps.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

int main()
{
    pl::Init(pl::Backend::Headless);
    pl::Graphics(640, 480);

    auto game = std::make_unique<game::Game>();
    game::Game& g = *game;
    const int plane2[] = { 0, 9, 13, 249, 256, 290, 340, 5, 7, 1, 150 };
    const int plane3[] = { 0, 43, 181, 192, 219, 223, 224, 225, 245, 292, 1, 27 };
    for (int k = 1; k <= 104; ++k) {
        rooms::Cell& c = g.cells[k];
        c.f = k % 5 == 0 ? k % 128 : 128 + k;
        c.f3 = plane2[k % 11];
        c.f4 = plane3[k % 12];
        c.t_y1 = k % 7 == 0 ? -2 - k % 4 : 0;
        c.px = (k * 37) % 624;
        c.py = (k * 53) % 384;
        c.px_go = 5;
        c.pf = 4;
    }
    g.l = 15;
    g.snow = 1;
    g.npcx1 = 10, g.npcx2 = 30, g.npcy1 = 10, g.npcy2 = 30, g.npxd = -30, g.npyd = 5;
    for (int j = 1; j <= 5; ++j) {
        g.pula[j] = { 2 * j - 1, 100 * j, 60 * j, 4 * j };
        g.weapon_pula[j][j] = 2;
    }

    std::vector<bench::Spent> times;
    for (int frame = 0; frame < 2000; ++frame) {
        g.xpos = g.xpos2 = 280 + frame % 8;
        g.ypos = g.ypos2 = 150;
        g.playerRazworot = 1 + frame % 2;
        g.pr_time = frame % 33;
        g.stop_prijok = 0;
        for (int k = 1; k <= 104; ++k)
            if (g.cells[k].px_go <= 0) // keep the enemy shots flying
                g.cells[k].px_go = 5, g.cells[k].px = (k * 37 + frame) % 624;
        const bench::Stopwatch watch;
        game::cell_pass(g);
        times.push_back(watch.elapsed());
    }
    const bench::Spent median = bench::quantile(times, 0.5), high = bench::quantile(times, 0.95);
    std::printf("cell pass over a full room: %.1f us CPU per frame (median of %zu), %.1f us at the 95th percentile; "
                "wall %.1f us, %.1f us\n",
        median.cpu * 1e3, times.size(), high.cpu * 1e3, median.wall * 1e3, high.wall * 1e3);
    return 0;
}
