// What F2 (the save) and F3 (the restore) cost: processor time and wall time of each, in a
// working folder whose chip folder holds a state file for every room of the reset range (936).
// Two games: one as the chip resets leave the folder, all zeros but for the rooms where the
// player took chips since the game began (the game knows the zero files from its reset); and the
// most a game could leave, a chip taken in every room. Between two saves the player takes chips
// in a few rooms; between two restores the game changes a few rooms too. The first save of a
// game and a restore just after the start, which know nothing of the files yet, are shown apart.
//
//   bench_save_restore [runs (9)] [working folder (a new one in the temporary folder)]
#include "game/rooms/room_state.h"
#include "game/rooms/state_folder.h"
#include "game/shell/saved_game.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

double now_ms(clockid_t clock)
{
    timespec t {};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
    std::vector<double> wall, thread, process;
};

// Marks in a system-call trace ("strace -f -o trace bench_save_restore") where each measured
// step begins and ends, so that its calls can be counted.
void mark(const char* what) { ::access(what, F_OK); }

template <typename F> void measure(Figures& f, const char* what, F run)
{
    mark(what);
    const double w = now_ms(CLOCK_MONOTONIC), t = now_ms(CLOCK_THREAD_CPUTIME_ID),
                 p = now_ms(CLOCK_PROCESS_CPUTIME_ID);
    run();
    f.wall.push_back(now_ms(CLOCK_MONOTONIC) - w);
    f.thread.push_back(now_ms(CLOCK_THREAD_CPUTIME_ID) - t);
    f.process.push_back(now_ms(CLOCK_PROCESS_CPUTIME_ID) - p);
    mark("end");
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* what, const Figures& f)
{
    std::printf("%-34s processor %7.2f ms (this thread %7.2f)   wall %7.2f ms (max %7.2f)   %zu runs\n", what,
        median(f.process), median(f.thread), median(f.wall), *std::max_element(f.wall.begin(), f.wall.end()),
        f.wall.size());
}

void write_file(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string chips(int cell)
{
    std::string text;
    for (int k = 1; k <= 104; ++k)
        text += (k == cell ? "1" : "0") + std::string("\r\n");
    return text;
}

// The player takes a chip in a few rooms.
void take_chips(int round)
{
    for (int i = 0; i < 5; ++i) {
        const int x = (round * 7 + i * 5) % 36, y = (round * 3 + i) % 26;
        pl::WriteFileAtomic("level_zatichki2\\" + roomstate::room_state_name(x, y), chips(1 + (round + i) % 104),
            pl::Sync::None);
    }
}


// One game in a fresh working folder `dir`: its chip files laid out by `lay_out`, the game in
// play knowing what `begin` (run on it) tells it, then F2 and F3 as the player makes them.
template <typename LayOut, typename Begin>
void one_game(const char* title, const fs::path& dir, int runs, LayOut lay_out, Begin begin)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    lay_out();
    write_file("level9/x3y4.txt", std::string(832 * 3, '\n'));

    auto in_play = [] {
        auto g = std::make_unique<game::Game>();
        g->l = 9;
        g->old_level_X = 3;
        g->old_level_Y = 4;
        g->level_x = 3;
        g->level_y = 4;
        return g;
    };
    auto g = in_play();
    begin(*g);
    // The first save makes the whole copy; later ones copy the rooms that changed since.
    Figures first, save, restore, fresh;
    measure(first, "F2", [&] { game::save_game(*g); });
    for (int r = 0; r < runs; ++r) {
        take_chips(r);
        measure(save, "F2", [&] { game::save_game(*g); });
    }
    for (int r = 0; r < runs; ++r) {
        take_chips(r + 100);
        measure(restore, "F3", [&] { game::restore_saved_game(*g); });
    }
    // F3 on the title of a game just started: nothing is known of the files yet.
    for (int r = 0; r < runs; ++r) {
        take_chips(r + 200);
        auto started = in_play();
        measure(fresh, "F3", [&] { game::restore_saved_game(*started); });
    }
    std::printf("%s; 5 rooms changed before each\n", title);
    report("F2, the first (a whole copy)", first);
    report("F2 (save)", save);
    report("F3 (restore)", restore);
    report("F3 just after the start", fresh);
    fs::current_path("/");
    fs::remove_all(dir);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    pl::Init(pl::Backend::Headless);
    const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("qv-bench-save-" + std::to_string(::getpid()));
    auto every_room = [](int (*cell)(int room)) {
        return [cell] {
            for (int x = 0; x <= 35; ++x)
                for (int y = 0; y <= 25; ++y)
                    write_file(fs::path("level_zatichki2") / roomstate::room_state_name(x, y), chips(cell(x * 26 + y)));
        };
    };
    // A game begun on the chip files the last one's resets left (written a while ago), which
    // takes chips in 40 rooms before the first save, each written as the game writes a room left.
    one_game("936 chip room states, the chips of 40 rooms taken since the new game's reset", dir, runs,
        every_room([](int) { return 0; }), [](game::Game& g) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
            g.zatichka_2 = 1;
            game::room_state_resets(g);
            const int x = g.level_x, y = g.level_y;
            for (int i = 0; i < 40; ++i) {
                g.level_x = (i * 11) % 36;
                g.level_y = (i * 7) % 26;
                g.cells[1 + i % 104].zatichka2 = 1;
                game::room_state_writer(g);
                g.cells[1 + i % 104].zatichka2 = 0;
            }
            g.level_x = x;
            g.level_y = y;
        });
    one_game("936 chip room states, a chip taken in every room", dir, runs,
        every_room([](int room) { return 1 + room % 104; }), [](game::Game&) {});
    return 0;
}
