// How much memory the game's start-up keeps (every picture and sound, loaded as in play) on the
// headless back end, from the pictures and sounds of the runnable folder. Prints megabytes of
// heap in use and the process's resident memory.
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

double heap_mb()
{
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

double resident_mb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

} // namespace

int main()
{
    std::filesystem::current_path(QV_RUN_DIR);
    pl::Init(pl::Backend::Headless);
    const double heap0 = heap_mb(), rss0 = resident_mb();
    auto g = std::make_unique<game::Game>();
    game::start_up(*g);
    std::printf("startup_memory: start-up keeps %.1f MB of heap (resident %.1f MB, %.1f MB before)\n",
        heap_mb() - heap0, resident_mb(), rss0);
    return 0;
}
