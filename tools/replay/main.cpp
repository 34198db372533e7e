// replay: level replays from the command line, run in a run folder (build/<kind>/run).
//   replay try <level> <replay file> [<level> <replay file> ...]
//       plays the replays headless from the title, one level after the other, printing the
//       state of every play frame, then what each level showed and what its replay expects
//       and did not get (exit status 1 then)
//   replay show <level> <replay file> [<level> <replay file> ...]
//       plays them as try does, but in the game's window at the game's own pace, for watching
//       (an episode's first level, 8 or 14, is started from the episode's item of the title
//       menu); prints what try prints at its end. QV_SHOW_SHOTS=<folder> writes a picture of
//       the window when the hero first stands in each room and at each level's end; an episode's
//       ending screen is shown for a few seconds
//   replay record <level> <replay file>
//       starts the level from the title in a window; play it to its exit: the keys held in
//       every frame from the first one with the hero under control are written as a replay
//       (expectations of an existing file of that name are kept at its top)
//   replay check <level> [<level> ...]
//       the soundness checks of each level: its seams (open room edges that lead into no room
//       or into wall) and its soft locks (places from which the level cannot be finished),
//       one finding a line; exit status 1 when there is any
//   replay seams <level> ...     the seams only (fast)
//   replay walls                 groups of rooms, over all levels of the folder, that have the
//       same walls (solid cells), and pairs whose walls differ in fewer than 8 cells; exit
//       status 1 when there is any
//   replay respawns <level> <replay file> [<level> <replay file> ...]
//       for the start and every checkpoint the replay takes: how many frames a hero who dies
//       there, is set down again and then holds no key lives under control (300 at most)
// try, show and record play in a working folder of their own, laid out from the run folder
// (OwnFolder below), so that several of them can run in one run folder at once.
#include "replay.h"
#include "soundness.h"

#include "game/base/keys.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A working folder of this run's own, made in the system's temporary folder and entered for as
// long as the object lives: the run folder's pictures, sounds and level folders linked, its
// room-state folders copied, a save of its own. Replays run side by side in one run folder so
// never play on each other's room states or saves, and the run folder keeps its own.
class OwnFolder {
public:
    // False, with the reason, when the folder cannot be made.
    bool enter(std::string& error)
    {
        std::error_code ec;
        run_ = fs::current_path(ec);
        std::string pattern = (fs::temp_directory_path(ec) / "qv-replay-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            error = "cannot make a working folder of its own in " + fs::temp_directory_path(ec).string();
            return false;
        }
        own_ = pattern;
        for (const auto& e : fs::directory_iterator(run_, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("level_zatichki", 0) == 0 && name != "level_zatichki_save")
                fs::copy(e.path(), own_ / name, fs::copy_options::recursive, ec);
            else if (name != "save" && name != "level_zatichki_save" && name != "screen")
                fs::create_symlink(e.path(), own_ / name, ec);
            if (ec) {
                error = "cannot lay out a working folder of its own in " + own_.string() + " (" + name + ": "
                    + ec.message() + ")";
                return false;
            }
        }
        fs::create_directory(own_ / "save", ec);
        fs::current_path(own_, ec);
        if (ec) {
            error = "cannot enter " + own_.string() + ": " + ec.message();
            return false;
        }
        return true;
    }
    ~OwnFolder()
    {
        std::error_code ec;
        if (!run_.empty())
            fs::current_path(run_, ec);
        if (!own_.empty())
            fs::remove_all(own_, ec);
    }

private:
    fs::path run_, own_;
};

// Enters a folder of the run's own; false after saying why it could not.
bool enter_own_folder(OwnFolder& own)
{
    std::string error;
    if (own.enter(error))
        return true;
    std::fprintf(stderr, "replay: %s\n", error.c_str());
    return false;
}

int usage()
{
    std::fprintf(stderr,
        "usage: replay try <level> <replay file> [<level> <replay file> ...]\n"
        "       replay show <level> <replay file> [<level> <replay file> ...]\n"
        "       replay record <level> <replay file>\n"
        "       replay check <level> [<level> ...]\n"
        "       replay seams <level> [<level> ...]\n"
        "       replay walls\n"
        "       replay respawns <level> <replay file> [<level> <replay file> ...]\n");
    return 2;
}

bool to_level(const char* text, int& level)
{
    try {
        size_t used = 0;
        level = std::stoi(text, &used);
        return text[used] == 0;
    } catch (...) {
        return false;
    }
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Levels = std::vector<std::pair<int, replay::Script>>;

// The levels and replay files of the command line; 0 when they read, else the exit status.
int read_levels(int argc, char** argv, Levels& levels)
{
    for (int i = 2; i + 1 < argc; i += 2) {
        int level = 0;
        if (!to_level(argv[i], level))
            return usage();
        replay::Script s;
        std::string error;
        std::ifstream probe(argv[i + 1]);
        if (!probe) {
            std::fprintf(stderr, "replay: cannot read %s\n", argv[i + 1]);
            return 2;
        }
        if (!replay::parse(slurp(argv[i + 1]), s, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i + 1], error.c_str());
            return 2;
        }
        levels.push_back({ level, s });
    }
    if (levels.empty() || argc % 2 != 0)
        return usage();
    return 0;
}

// What each level showed and what its replay expects and did not get; 1 on any miss.
int report(const Levels& levels, const std::vector<replay::Outcome>& outcomes)
{
    int status = outcomes.size() == levels.size() ? 0 : 1;
    for (size_t i = 0; i < outcomes.size() && i < levels.size(); ++i) {
        std::printf("%s\n%s\n", replay::describe(outcomes[i]).c_str(), replay::hostiles_report(outcomes[i]).c_str());
        for (const std::string& f : replay::check(levels[i].second, outcomes[i])) {
            std::printf("  FAILS: %s\n", f.c_str());
            status = 1;
        }
    }
    return status;
}

int try_replays(int argc, char** argv)
{
    Levels levels;
    if (const int status = read_levels(argc, argv, levels))
        return status;
    OwnFolder own;
    if (!enter_own_folder(own))
        return 1;
    pl::Init(pl::Backend::Headless);
    auto g = std::make_unique<game::Game>();
    replay::Options options;
    options.trace = true;
    return report(levels, replay::play(*g, levels, options));
}

int show(int argc, char** argv)
{
    Levels levels;
    if (const int status = read_levels(argc, argv, levels))
        return status;
    replay::Options options;
    // The first level of an episode is begun as a player begins the episode: its item of the
    // title menu ("New Episode Tilbrook" is the first, "Episode Vornell" below it).
    if (levels[0].first == 8)
        options.titleKeys = { game::keys::Down, game::keys::Space };
    else if (levels[0].first == 14)
        options.titleKeys = { game::keys::Space };
    if (const char* shots = std::getenv("QV_SHOW_SHOTS"); shots && *shots) {
        std::error_code ec;
        std::filesystem::create_directories(shots, ec);
        options.shots = std::filesystem::absolute(shots, ec).string();
    }
    OwnFolder own;
    if (!enter_own_folder(own))
        return 1;
    pl::Init(pl::Backend::Sdl);
    auto g = std::make_unique<game::Game>();
    const auto outcomes = replay::play(*g, levels, options);
    // The ending screen of an episode is shown for a few seconds, then Space ends it.
    if (!outcomes.empty() && outcomes.back().left == replay::Left::Ending) {
        pl::test::KeyPress(pl::test::Frame() + 75, game::keys::Space);
        try {
            game::ending_screen(*g);
        } catch (const pl::ProgramEnd&) {
        }
    }
    return report(levels, outcomes);
}

int record(int argc, char** argv)
{
    int level = 0;
    if (argc != 4 || !to_level(argv[2], level))
        return usage();
    std::error_code ec;
    const std::string path = fs::absolute(argv[3], ec).string(); // read and written from the run's own folder
    // The comments and expectations of an earlier recording stay at the top.
    std::string head;
    {
        std::istringstream old(slurp(path));
        for (std::string line; std::getline(old, line);) {
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#' || line.compare(first, 6, "expect") == 0)
                head += line + "\n";
        }
    }
    OwnFolder own;
    if (!enter_own_folder(own))
        return 1;
    pl::Init(pl::Backend::Sdl);
    auto g = std::make_unique<game::Game>();
    std::vector<std::string> frames;
    replay::Options options;
    options.record = true;
    options.recorded = &frames;
    const auto outcomes = replay::play(*g, { { level, replay::Script {} } }, options);
    if (outcomes.empty() || outcomes[0].left == replay::Left::No) {
        std::fprintf(stderr, "replay: the level was not left; nothing written\n");
        return 1;
    }
    if (head.empty())
        head = "# level " + std::to_string(level) + ", recorded\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head << replay::format(replay::steps_from_frames(frames));
    if (!out) {
        std::fprintf(stderr, "replay: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\nwritten to %s\n", replay::describe(outcomes[0]).c_str(), path.c_str());
    return 0;
}

int check(int argc, char** argv, bool softLocks)
{
    std::vector<int> levels;
    for (int i = 2; i < argc; ++i) {
        int level = 0;
        if (!to_level(argv[i], level))
            return usage();
        levels.push_back(level);
    }
    if (levels.empty())
        return usage();
    if (softLocks)
        pl::Init(pl::Backend::Headless);
    int status = 0;
    for (int level : levels) {
        const soundness::Level rooms = soundness::read_level(".", level);
        if (rooms.rooms.empty()) {
            std::printf("level %d: no rooms in level%d/ (run in a run folder, e.g. build/test/run)\n", level, level);
            status = 1;
            continue;
        }
        const auto seams = soundness::seams(rooms);
        std::printf("level %d: %zu rooms, %zu seam finding%s\n", level, rooms.rooms.size(), seams.size(),
            seams.size() == 1 ? "" : "s");
        for (const auto& f : seams)
            std::printf("  seam: %s\n", f.text.c_str());
        status = seams.empty() ? status : 1;
        if (!softLocks)
            continue;
        soundness::SearchOptions search;
        search.verbose = std::getenv("QV_CHECK_PLACES") != nullptr; // every place searched, as it is
        const soundness::SearchResult r = soundness::soft_locks(level, search);
        std::printf("level %d: %d places searched (%d from which the level is finished), %ld frames played, %zu "
                    "soft-lock finding%s\n",
            level, r.places, r.finishing, r.frames, r.findings.size(), r.findings.size() == 1 ? "" : "s");
        for (const auto& f : r.findings)
            std::printf("  soft lock: %s\n", f.text.c_str());
        status = r.findings.empty() ? status : 1;
    }
    return status;
}

int walls()
{
    const auto levels = soundness::read_levels(".");
    if (levels.empty()) {
        std::printf("no level folders here (run in a run folder, e.g. build/test/run)\n");
        return 1;
    }
    size_t rooms = 0, shared = 0;
    for (const auto& l : levels)
        rooms += l.rooms.size();
    const auto groups = soundness::shared_walls(levels);
    for (const auto& group : groups) {
        shared += group.size();
        std::printf("  same walls: %s\n", soundness::group_name(group).c_str());
    }
    const auto close = soundness::close_walls(levels, soundness::kFewestCellsApart);
    for (const auto& pair : close)
        if (pair.cells > 0)
            std::printf("  nearly the same walls, %d cell%s apart: %s\n", pair.cells, pair.cells == 1 ? "" : "s",
                soundness::group_name({ pair.a, pair.b }).c_str());
    std::printf("%zu rooms in %zu levels, %zu of them in %zu shared layout%s\n", rooms, levels.size(), shared,
        groups.size(), groups.size() == 1 ? "" : "s");
    return close.empty() ? 0 : 1;
}

int respawns(int argc, char** argv)
{
    Levels levels;
    if (const int status = read_levels(argc, argv, levels))
        return status;
    OwnFolder own;
    if (!enter_own_folder(own))
        return 1;
    pl::Init(pl::Backend::Headless);
    int status = 0;
    for (const auto& [level, script] : levels) {
        auto g = std::make_unique<game::Game>();
        const auto outcomes = replay::play(*g, { { level, script } }, replay::Options {});
        if (outcomes.empty() || !outcomes[0].controlled) {
            std::printf("level %d: the hero never stood in the level\n", level);
            status = 1;
            continue;
        }
        std::printf("level %d: %zu respawn points\n", level, outcomes[0].respawnPoints.size());
        bool first = true;
        for (const replay::RespawnPoint& p : outcomes[0].respawnPoints) {
            const int lived = replay::still_life(level, script, p);
            std::printf("  %s, taken at frame %d: a still hero lives %d frames%s\n",
                replay::respawn_name(p, first).c_str(), p.frame, lived, lived >= 300 ? " or more" : "");
            status = lived < 100 ? 1 : status;
            first = false;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    if (mode == "try")
        return try_replays(argc, argv);
    if (mode == "show")
        return show(argc, argv);
    if (mode == "record")
        return record(argc, argv);
    if (mode == "check")
        return check(argc, argv, true);
    if (mode == "seams")
        return check(argc, argv, false);
    if (mode == "walls")
        return walls();
    if (mode == "respawns")
        return respawns(argc, argv);
    return usage();
}
