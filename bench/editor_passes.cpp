// What one pass of the in-game editor costs the processor on the headless back end (its drawing
// and the work around it, not the window's): left alone, with the pointer moving, and painting
// plane 1 with the left button held while the pointer sweeps over the room, in a room of level 1
// with the game's own pictures, under the scale of screen mode 0. Prints the median CPU
// milliseconds of each kind of pass (and the wall clock's beside them); the editor's window shows a pass every 16.7 ms.
// Left alone the editor draws nothing and shows its frame again; scripts/bench gives the whole program's CPU in a real
// window.
#include "bench/bench_clock.h"
#include "game/roomeditor/roomeditor_steps.h"
#include "game/base/keys.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The passes of the script, by kind.
enum Kind { Opening, Idle, Pointer, Painting, Closing };
constexpr int kIdle = 120, kPointer = 120, kPainting = 120;

struct Passes {
    int start = 0;
    bench::Spent last;
    std::vector<bench::Spent> ms[Closing + 1];
};
Passes passes;

Kind kindOf(int pass)
{
    if (pass < 5)
        return Opening;
    if (pass < 5 + kIdle)
        return Idle;
    if (pass < 5 + kIdle + kPointer)
        return Pointer;
    if (pass < 5 + kIdle + kPointer + kPainting)
        return Painting;
    return Closing;
}

void onFlip(int frame, void*)
{
    const bench::Spent now { bench::threadCpuMs(), bench::wallMs() };
    const int pass = frame - passes.start - 1;
    passes.ms[kindOf(pass)].push_back({ now.cpu - passes.last.cpu, now.wall - passes.last.wall });
    passes.last = now;
}

void print(const char* what, const std::vector<bench::Spent>& v)
{
    const bench::Spent m = bench::quantile(v, 0.5);
    std::printf("  %-27s %7.3f ms CPU a pass, %7.3f ms wall (medians of %zu)\n", what, m.cpu, m.wall, v.size());
}

} // namespace

int main()
{
    const fs::path run = QV_RUN_DIR;
    if (!fs::exists(run / "PLAN4_editor.png")) {
        std::printf("editor_passes: the runnable data folder %s has no pictures (build the target rundata)\n",
            run.string().c_str());
        return 1;
    }
    // A copy of the runnable folder, so that nothing the game writes lands in the build.
    const fs::path work = fs::temp_directory_path() / ("qv-bench-editor-" + std::to_string(::getpid()));
    fs::copy(run, work, fs::copy_options::recursive);
    fs::current_path(work);

    pl::Init(pl::Backend::Headless);
    auto g = std::make_unique<game::Game>();
    game::start_up(*g);
    for (int c = 1; c <= 14; ++c)
        g->a[static_cast<size_t>(c)] = (c - 1) * 48;
    for (int r = 1; r <= 9; ++r)
        g->b[static_cast<size_t>(r)] = (r - 1) * 48;
    g->l = 1;
    g->level_x = 1;
    g->level_y = 1;
    g->tabf = 5;

    // Pass n of the editor sees the input scripted for frame start + n.
    const int start = pl::test::Frame();
    const auto at = [&](int pass) { return start + pass; };
    pl::test::MouseMoveAt(at(0), 300, 200);
    int pass = 5 + kIdle;
    for (int i = 0; i < kPointer; ++i, ++pass)
        pl::test::MouseMoveAt(at(pass), 100 + (i * 37) % 500, 60 + (i * 23) % 300);
    pl::test::MouseButtonAt(at(pass), 1, true);
    for (int i = 0; i < kPainting; ++i, ++pass)
        pl::test::MouseMoveAt(at(pass), 100 + (i * 37) % 500, 60 + (i * 23) % 300);
    pl::test::MouseButtonAt(at(pass), 1, false);
    pl::test::KeyPress(at(pass + 2), game::keys::F4);

    passes.start = start;
    passes.last = { bench::threadCpuMs(), bench::wallMs() };
    pl::test::OnFlip(onFlip, nullptr);
    g->editor = 1;
    game::room_editor(*g);
    pl::test::OnFlip(nullptr, nullptr);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);

    std::printf("editor_passes: the in-game editor's %dx%d display, headless (a present copies the back buffer)\n",
        2 * g->width, 2 * g->height + 96);
    print("left alone:", passes.ms[Idle]);
    print("the pointer moving:", passes.ms[Pointer]);
    print("painting while it moves:", passes.ms[Painting]);
    return 0;
}
