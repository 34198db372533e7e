// How long the reset of the room-state files takes (936 rooms in each of three folders, up to
// 2808 files, at every level start, death and level exit, inside one frame), beside writing all
// 2808 files one by one through the platform's file calls.
#include "bench/bench_clock.h"
#include "game/rooms/room_state.h"
#include "game/rooms/state_folder.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The real-time clock three seconds on, so files written a moment ago count as settled.
int64_t later_clock()
{
    timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return (static_cast<int64_t>(t.tv_sec) + 3) * 1000000000 + t.tv_nsec;
}

const char* const kFolders[] = { "level_zatichki", "level_zatichki2", "level_zatichki3" };

// Every file of the reset range holds 104 lines "0"?
bool all_zero()
{
    std::string zero;
    for (int k = 0; k < 104; ++k)
        zero += "0\r\n";
    for (const char* f : kFolders)
        for (int x = 0; x <= 35; ++x)
            for (int y = 0; y <= 25; ++y) {
                std::ifstream in(fs::path(f) / roomstate::room_state_name(x, y), std::ios::binary);
                std::stringstream s;
                s << in.rdbuf();
                if (s.str() != zero)
                    return false;
            }
    return true;
}

// The rooms a level's play leaves behind: their state written with items and chips taken.
void visit_rooms(game::Game& g, int rooms)
{
    for (int i = 0; i < rooms; ++i) {
        g.level_x = (i * 7) % 36;
        g.level_y = (i * 5) % 26;
        for (int k = 1; k <= 104; ++k) {
            g.cells[k].zatichka = k % 3 == 0;
            g.cells[k].zatichka2 = k % 5 == 0;
            g.cells[k].zatichka3 = k % 7 == 0 ? -1 : 0;
        }
        g.save2 = 1;
        game::room_state_writer(g);
    }
}

bench::Spent reset_all(game::Game& g)
{
    g.zatichka = 1;
    g.zatichka_2 = 1;
    const bench::Stopwatch watch;
    game::room_state_resets(g);
    return watch.elapsed();
}

// Every file written anew through the platform's file calls, one line at a time.
void zero_folder_naive(const std::string& folder)
{
    pl::CreateDir(folder);
    for (int32_t x = 0; x <= 35; ++x)
        for (int32_t y = 0; y <= 25; ++y) {
            pl::Stream s = pl::WriteFile(folder + "\\" + roomstate::room_state_name(x, y));
            for (int k = 0; k < 104; ++k)
                pl::WriteLine(s, "0");
            pl::CloseFile(s);
        }
}

// The calling thread's processor time (the frame's; the helper threads of a reset aside), and
// the wall clock's.
void report(const char* what, const std::vector<bench::Spent>& v)
{
    const bench::Spent low = bench::quantile(v, 0), median = bench::quantile(v, 0.5), high = bench::quantile(v, 1);
    std::printf("%-62s median %8.2f ms CPU (min %8.2f, max %8.2f), wall %8.2f ms (min %8.2f, max %8.2f)   (%zu runs)\n",
        what, median.cpu, low.cpu, high.cpu, median.wall, low.wall, high.wall, v.size());
}

} // namespace

int main()
{
    pl::Init(pl::Backend::Headless);
    const fs::path dir = fs::temp_directory_path() / ("qv-bench-reset-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const int runs = 7;
    const int visited = 30;
    auto g = std::make_unique<game::Game>();

    // Naive: every file of the three families written anew.
    std::vector<bench::Spent> naive;
    for (int r = 0; r < runs; ++r) {
        const bench::Stopwatch watch;
        for (const char* f : kFolders)
            zero_folder_naive(f);
        naive.push_back(watch.elapsed());
    }
    report("naive: write all 2808 files", naive);
    bool ok = all_zero();

    // First reset in a folder without the files (the build lays them out, so the shipped game
    // starts from the next case): every file must be created.
    std::vector<bench::Spent> fresh;
    for (int r = 0; r < runs; ++r) {
        for (const char* f : kFolders)
            fs::remove_all(f);
        g = std::make_unique<game::Game>();
        fresh.push_back(reset_all(*g));
        ok = ok && all_zero();
    }
    report("reset, no files yet (all 2808 created; not met in the laid-out folder)", fresh);

    // First reset of a run: files left by an earlier run, contents not yet known.
    std::vector<bench::Spent> first;
    for (int r = 0; r < runs; ++r) {
        g = std::make_unique<game::Game>();
        visit_rooms(*g, visited);
        g = std::make_unique<game::Game>();
        first.push_back(reset_all(*g));
        ok = ok && all_zero();
    }
    report("reset at the start of a run (30 rooms dirty, rest unchecked)", first);

    // Later resets in a run: after a level's play with 30 rooms visited.
    std::vector<bench::Spent> later;
    for (int r = 0; r < runs; ++r) {
        visit_rooms(*g, visited);
        later.push_back(reset_all(*g));
        ok = ok && all_zero();
    }
    report("reset during play (30 rooms visited since the last one)", later);

    std::vector<bench::Spent> idle;
    for (int r = 0; r < runs; ++r)
        idle.push_back(reset_all(*g));
    report("reset during play (no room visited, files changed < 2 s ago)", idle);

    // The same once the files have settled: the reset's clock is moved on instead of waiting.
    roomstate::set_clock(later_clock);
    reset_all(*g);
    std::vector<bench::Spent> settled;
    for (int r = 0; r < runs; ++r)
        settled.push_back(reset_all(*g));
    report("reset during play (no room visited, files settled)", settled);
    std::vector<bench::Spent> settled_visits;
    for (int r = 0; r < runs; ++r) {
        visit_rooms(*g, visited);
        reset_all(*g);
        reset_all(*g); // the rooms written above are known again
        visit_rooms(*g, 3);
        settled_visits.push_back(reset_all(*g));
    }
    report("reset during play (3 rooms visited, the rest settled)", settled_visits);
    roomstate::set_clock(nullptr);

    std::vector<bench::Spent> writer;
    for (int r = 0; r < runs; ++r) {
        const bench::Stopwatch watch;
        visit_rooms(*g, 1);
        writer.push_back(watch.elapsed());
    }
    report("room-state writer on leaving a room (its 3 files)", writer);

    std::printf("files on disk after every reset: %s\n", ok ? "all 2808 hold 104 zero lines" : "MISMATCH");
    fs::current_path(previous);
    fs::remove_all(dir);
    return ok ? 0 : 1;
}
