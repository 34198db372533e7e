// The kill test: the game and the room editor each run a write-heavy script headless in a
// working folder of their own and are killed (SIGKILL) at random moments, again and again in the
// same folder. After every kill each data file must be whole: its complete old content or its
// complete new one, never empty or cut short, and no file that was there may be gone. After one
// last run that is not killed, no temporary file may be left in the folders it wrote.
//
// The game's script: F3 on the title screen (a new game when there is no save yet), then in play
// right through a room exit, F2, left through the exit back, F2, and ESC, Y to the title again;
// dissolve transitions are on, so every room exit writes the screen capture too. Half of the
// game's kills fall at random moments of its run, half within a few frames of F3 or an F2. The editor's:
// paints along rows of the room (each paint writes the room file), Cut, Paste and Copy (the
// clipboard file), and a move to the next room and back.
//
// Then the saved game as a pair: a game killed just before each call of F2 and of F3 that changes
// what a file's or folder's name stands for, on a file system with second names and name
// exchanges and on one without, and at random moments of saves made one after another. After
// every kill the next start (or F3) finishes or undoes the save cut short, and F3 must restore
// one save whole: the save file and the copy of the same save, never one save's level with
// another's chips.
//
//   kill_test [kills per program (24)] [random seed (time)]
//
// With QV_KILL_PAIR_ONLY set only the saved game's part runs.
#include "editor/shell/editor_state.h"
#include "editor/shell/shell_steps.h"
#include "game/rooms/room_state.h"
#include "game/rooms/state_folder.h"
#include "game/shell/program.h"
#include "game/shell/saved_game.h"
#include "game/state/game.h"
#include "platform/gui.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- the programs, in a child process --------------------------------------------------------

constexpr int kLeft = 37, kRight = 39, kEscape = 27, kY = 89, kF2 = 113, kF3 = 114, kSpace = 32;

// Counts, in memory the parent shares, the frames just before one of the script's heavy writes
// (F3's restore, F2's save), so that half of the kills can aim at those writes.
std::atomic<int>* g_write_frames = nullptr;

struct GameScript {
    game::Game* g = nullptr;
    std::vector<int> marks; // frames after whose present a heavy write starts
    int cycles = 0; // cycles to run before ending the program; 0 runs on until killed
    int done = 0;
    int last_intro_time = -1;
    bool title_keys = false; // sent on this visit of the title screen
    bool playing = false; // the play script is scheduled
    int end_at = -1; // frame of the last key of the play script
};

void game_flip(int frame, void* user)
{
    auto& s = *static_cast<GameScript*>(user);
    game::Game& g = *s.g;
    if (std::find(s.marks.begin(), s.marks.end(), frame) != s.marks.end())
        ++*g_write_frames;
    // The title screen counts its passes one by one, up to 1000 and round from 0 again. The Y of
    // the quit prompt sets the count to 0 and goes to the loading screen, which counts nothing:
    // that jump is no title pass, nor is a pass of the next-level screen, out of play (the
    // loading screen ahead of the title holds the hero as play left him, standing).
    const bool on_title = g.intro == 1 && s.last_intro_time >= 0 && g.intro_time == (s.last_intro_time + 1) % 1001;
    s.last_intro_time = g.intro_time;
    if (on_title && !s.title_keys) {
        if (s.cycles > 0 && s.done >= s.cycles)
            pl::End(0);
        g.alpha2 = 1; // dissolve transitions, as the title's second options page sets them
        pl::test::KeyPress(frame + 2, kF3);
        s.marks.push_back(frame + 1);
        pl::test::KeyPress(frame + 12, kSpace); // a new game when F3 found no save
        s.title_keys = true;
        s.playing = false;
        return;
    }
    const bool standing = g.player_function == 0 && g.tele_sprite == 0 && g.respaun == 0 && g.ypos != -10000;
    if (std::getenv("QV_KILL_TRACE"))
        std::printf("%6d title %d standing %d playing %d go %d level %d room %d,%d x %d done %d\n", frame, on_title,
            standing, s.playing, g.go, g.l, g.level_x, g.level_y, g.xpos, s.done);
    if (!on_title && s.title_keys && !s.playing && standing && g.go == 0 && g.intro == 0) {
        s.playing = true;
        s.title_keys = false;
        int at = frame + 1;
        pl::test::KeyDownAt(at, kRight);
        pl::test::KeyUpAt(at += 80, kRight);
        pl::test::KeyPress(at += 5, kF2);
        s.marks.push_back(at - 1);
        pl::test::KeyDownAt(at += 5, kLeft);
        pl::test::KeyUpAt(at += 80, kLeft);
        pl::test::KeyPress(at += 5, kF2);
        s.marks.push_back(at - 1);
        pl::test::KeyPress(at += 5, kEscape);
        pl::test::KeyPress(at += 5, kY);
        s.end_at = at;
    }
    if (s.playing && frame == s.end_at)
        ++s.done;
}

int run_game_child(int cycles)
{
    pl::Init(pl::Backend::Headless);
    auto g = std::make_unique<game::Game>();
    GameScript s;
    s.g = g.get();
    s.cycles = cycles;
    pl::test::OnFlip(game_flip, &s);
    try {
        game::run_game(*g);
    } catch (const pl::ProgramEnd& end) {
        return end.code;
    }
    return 0;
}

void queue_editor_cycle()
{
    namespace gt = pl::gui::test;
    auto event = [](int id, int data = 0) { gt::PostEvent(id, data); };
    auto move = [&](int column, int row) {
        gt::PostMouse(column * 48 + 24, row * 48 + 24);
        event(pl::gui::EVENT_MOUSEMOVE);
    };
    auto left = [&](bool down) {
        gt::PostButton(1, down);
        event(down ? pl::gui::EVENT_MOUSEDOWN : pl::gui::EVENT_MOUSEUP, 1);
    };
    auto tap = [&](int key) {
        gt::PostKey(key, true);
        gt::PostKey(key, false);
        event(pl::gui::EVENT_KEYUP, key);
    };
    for (int row = 1; row <= 6; ++row) {
        move(1, row);
        left(true);
        for (int column = 2; column <= 11; ++column)
            move(column, row);
        left(false);
    }
    event(pl::gui::EVENT_MENUACTION, editor::MENU_CUT);
    event(pl::gui::EVENT_MENUACTION, editor::MENU_PASTE);
    event(pl::gui::EVENT_MENUACTION, editor::MENU_COPY);
    tap(editor::KEY_D);
    move(5, 3);
    left(true);
    move(6, 3);
    left(false);
    tap(editor::KEY_A);
}

int run_editor_child(int cycles)
{
    pl::Init(pl::Backend::Headless);
    pl::gui::Init(pl::Backend::Headless);
    auto e = std::make_unique<editor::Editor>();
    try {
        editor::start_up(*e);
        for (int done = 0; cycles == 0 || done < cycles; ++done) {
            queue_editor_cycle();
            try {
                editor::run_editor(*e);
            } catch (const pl::ProgramEnd& end) {
                if (end.code != -1) // -1: the script ran out
                    return end.code;
            }
        }
    } catch (const pl::ProgramEnd& end) {
        return end.code;
    }
    return 0;
}

// Runs `child` in a child process in the folder; its output goes to the log, its result is the
// child's exit status.
template <class Run> pid_t fork_in(const fs::path& folder, const fs::path& log, Run child)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::close(fd);
    fs::current_path(folder);
    const int code = child();
    std::fflush(nullptr);
    ::_exit(code);
}

// Runs one program in a child process in the folder.
pid_t start(const fs::path& folder, const fs::path& log, bool editor, int cycles)
{
    return fork_in(folder, log, [&] { return editor ? run_editor_child(cycles) : run_game_child(cycles); });
}

// ---- the checks ------------------------------------------------------------------------------

// The lines a data file must have, by its name; 0 for a PNG, -1 for a file that is none of the
// programs' (a temporary).
int expected_lines(const fs::path& relative)
{
    static const std::regex room_state("level_zatichki(2|3|_save)?/x-?[0-9]+y-?[0-9]+\\.txt");
    static const std::regex room("level[0-9]+/x-?[0-9]+y-?[0-9]+\\.txt");
    static const std::regex start_point("level[0-9]+/startpoint\\.txt");
    const std::string r = relative.generic_string();
    if (std::regex_match(r, room_state))
        return 104;
    if (std::regex_match(r, room) || r == "copy.txt" || r == "clear.txt")
        return 832;
    if (std::regex_match(r, start_point))
        return 4;
    if (r == "save/qv.txt")
        return 6;
    if (r == "screen")
        return 0;
    return -1;
}

std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whole: the line count given, each line an integer ended by CR LF (or LF); a PNG up to its
// closing chunk.
std::string fault(const std::string& text, int lines)
{
    if (text.empty())
        return "empty";
    if (lines == 0) {
        static const std::string end("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12);
        if (text.rfind("\x89PNG", 0) != 0 || text.size() < 12 || text.compare(text.size() - 12, 12, end) != 0)
            return "a PNG cut short (" + std::to_string(text.size()) + " bytes)";
        return "";
    }
    static const std::regex line("-?[0-9]+\r?");
    int n = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return "cut short in line " + std::to_string(n + 1) + " (" + std::to_string(text.size()) + " bytes)";
        if (!std::regex_match(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(end), line))
            return "line " + std::to_string(n + 1) + " is no number";
        ++n;
        at = end + 1;
    }
    if (n != lines)
        return std::to_string(n) + " lines of " + std::to_string(lines);
    return "";
}

struct Scan {
    std::set<std::string> data; // the programs' files present
    std::vector<std::string> faults;
    std::vector<std::string> others; // temporaries and the like
};

Scan scan(const fs::path& folder)
{
    Scan s;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink() || it->is_directory())
            continue;
        const fs::path relative = fs::relative(it->path(), folder);
        const int lines = expected_lines(relative);
        if (lines < 0) {
            s.others.push_back(relative.generic_string());
            continue;
        }
        s.data.insert(relative.generic_string());
        if (std::string f = fault(read_all(it->path()), lines); !f.empty())
            s.faults.push_back(relative.generic_string() + ": " + f);
    }
    return s;
}

// A file the programs never delete must not go missing (the save copy mirrors the chip files,
// so its files may).
bool must_stay(const std::string& relative) { return relative.rfind("level_zatichki_save/", 0) != 0; }

// The working folder of one program: links to the generated pictures and sounds, copies of the
// level and room-state folders it reads and writes.
void lay_out(const fs::path& folder)
{
    const fs::path run = testing_support::runDir();
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto written
        = [](const fs::path& relative) { return testing_support::gameWrites(relative) || relative == "copy.txt"; };
    testing_support::linkTree(run, folder, written);
    for (const auto& e : fs::directory_iterator(run))
        if (written(e.path().filename()))
            fs::copy(e.path(), folder / e.path().filename(), fs::copy_options::recursive);
}

struct Program {
    const char* name;
    bool editor;
};

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Runs the program to its end for the given cycles; false when it did not end well.
bool run_whole(const Program& p, const fs::path& folder, const fs::path& log, int cycles)
{
    const pid_t pid = start(folder, log, p.editor, cycles);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("%s: a run that was not killed ended with status %d (see %s)\n", p.name, status, log.c_str());
        return false;
    }
    return true;
}

int kill_rounds(const Program& p, const fs::path& root, int kills, std::mt19937& random)
{
    const fs::path folder = root / p.name;
    const fs::path log = root / (std::string(p.name) + ".log");
    lay_out(folder);
    int failures = 0;

    // One whole cycle, timed, sets the range of the kill moments.
    const auto t0 = std::chrono::steady_clock::now();
    if (!run_whole(p, folder, log, 1))
        return 1;
    const double cycle = seconds_since(t0);
    std::printf("%s: one cycle takes %.2f s; %d kills\n", p.name, cycle, kills);

    std::uniform_real_distribution<double> moment(0.05 * cycle, 1.5 * cycle);
    Scan before = scan(folder);
    std::set<std::string> reported;
    for (int k = 1; k <= kills; ++k) {
        g_write_frames->store(0);
        const auto t = std::chrono::steady_clock::now();
        const pid_t pid = start(folder, log, p.editor, 0);
        if (!p.editor && k % 2 == 0) {
            // Aimed: within 80 ms of the start of one of the first three heavy writes.
            const int n = std::uniform_int_distribution<int>(1, 3)(random);
            while (g_write_frames->load() < n && seconds_since(t) < 3 * cycle)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::this_thread::sleep_for(
                std::chrono::duration<double>(std::uniform_real_distribution<double>(0, 0.08)(random)));
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        }
        const double at = seconds_since(t);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            // The script runs on until the kill: a run that ended by itself tested nothing.
            std::printf("%s: kill %d: the run ended by itself before its kill (status %d, see %s)\n", p.name, k,
                status, log.c_str());
            ++failures;
        }
        Scan after = scan(folder);
        // A torn file may stay torn for some rounds: each fault counts once.
        for (const std::string& f : after.faults)
            if (reported.insert(f).second) {
                std::printf("%s: kill %d at %.3f s: %s\n", p.name, k, at, f.c_str());
                ++failures;
            }
        for (const std::string& f : before.data)
            if (must_stay(f) && !after.data.count(f)) {
                std::printf("%s: kill %d at %.3f s: %s is gone\n", p.name, k, at, f.c_str());
                ++failures;
            }
        before = std::move(after);
    }
    // A run to its end writes every folder again and leaves no temporary behind.
    if (!run_whole(p, folder, log, 1))
        return failures + 1;
    const Scan last = scan(folder);
    for (const std::string& f : last.faults)
        std::printf("%s: after the last run: %s\n", p.name, f.c_str());
    for (const std::string& f : last.others)
        std::printf("%s: after the last run, a file left behind: %s\n", p.name, f.c_str());
    return failures + static_cast<int>(last.faults.size() + last.others.size());
}

// ---- the saved game as a pair ------------------------------------------------------------------

namespace pair_kills {

    // The rooms whose chip files tell the saves apart; save `n` also holds `n` chips.
    constexpr int kMarked = 12;

    std::string chips(int cell)
    {
        std::string text;
        for (int k = 1; k <= 104; ++k)
            text += (k == cell ? "1" : "0") + std::string("\r\n");
        return text;
    }
    std::string room_chips(int save, int room) { return chips(1 + (save * 7 + room) % 104); }
    fs::path room_file(const fs::path& folder, int room)
    {
        return folder / roomstate::room_state_name(room / 26, room % 26);
    }
    // Replaced whole, as the programs write every file (a copy may be a second name of it).
    void put(const fs::path& p, const std::string& text)
    {
        const fs::path temp = p.string() + ".new";
        std::ofstream(temp, std::ios::binary) << text;
        fs::rename(temp, p);
    }

    struct Child {
        enum What { Save, SaveAgainAndAgain, Restore, Check } what;
        int save = 0; // the save to make (the first, for SaveAgainAndAgain)
        int kill_before = 0; // commit call to be killed before, 0 none
        bool plain = false;
        bool start = false; // the game's start finishes a cut save before F3 does
        // The chip files are reset before the save, so that the game knows the rooms of no chips
        // and the copy leaves them out.
        bool zeros = false;
    };

    std::unique_ptr<game::Game> game_in_level()
    {
        auto g = std::make_unique<game::Game>();
        g->l = 9;
        g->old_level_X = 3;
        g->old_level_Y = 4;
        g->level_x = 40; // outside the range of the copy
        return g;
    }

    int run_child(const Child& c)
    {
        pl::Init(pl::Backend::Headless);
        pl::test::PlainFileSystem(c.plain);
        auto g = game_in_level();
        if (c.what == Child::Check) {
            if (c.start)
                game::finish_cut_save(*g);
            return game::restore_saved_game(*g) ? 0 : 3;
        }
        if (c.what == Child::Restore) {
            pl::test::KillBeforeCommit(c.kill_before);
            return game::restore_saved_game(*g) ? 0 : 3;
        }
        if (c.zeros) {
            // Every file stands well before this clock, so the reset's stamps are trusted.
            roomstate::set_clock([] { return int64_t { 4'000'000'000'000'000'000 }; });
            g->zatichka_2 = 1;
            game::room_state_resets(*g);
        }
        for (int n = c.save;; ++n) {
            for (int r = 0; r < kMarked; ++r)
                pl::WriteFileAtomic(
                    "level_zatichki2\\" + roomstate::room_state_name(r / 26, r % 26), room_chips(n, r), pl::Sync::None);
            g->chip = n;
            pl::test::KillBeforeCommit(c.kill_before);
            game::save_game(*g);
            if (!g->notice.empty()) {
                std::printf("%s\n", g->notice.c_str());
                return 4;
            }
            if (c.what == Child::Save)
                return 0;
        }
    }

    pid_t start_child(const fs::path& folder, const fs::path& log, const Child& c)
    {
        return fork_in(folder, log, [&] { return run_child(c); });
    }

    // 0 ended well, -1 killed, else its status.
    int wait_for(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status))
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }

    // The save the save file names (its chips), -1 when there is none to read.
    int save_named(const fs::path& folder)
    {
        std::ifstream in(folder / "save" / "qv.txt");
        std::string line;
        int n = -1;
        for (int k = 1; k <= 6 && std::getline(in, line); ++k)
            if (k == 6)
                n = std::atoi(line.c_str());
        return n;
    }

    // What is wrong with the pair after the start and F3 have run: the save file must name a save
    // from `older` to `newer`, its copy and the chip files restored from it must be of that save
    // (every room the copy has no file for holding no chips), and nothing of a cut save may be left.
    std::string pair_fault(const fs::path& folder, int older, int newer)
    {
        const int n = save_named(folder);
        if (n < older || n > newer)
            return "the save file names save " + std::to_string(n) + ", not one of " + std::to_string(older) + " to "
                + std::to_string(newer);
        for (int r = 0; r < kMarked; ++r) {
            if (read_all(room_file(folder / "level_zatichki_save", r)) != room_chips(n, r))
                return "the copy of " + room_file("level_zatichki_save", r).string() + " is not of save "
                    + std::to_string(n) + ", the save file's";
            if (read_all(room_file(folder / "level_zatichki2", r)) != room_chips(n, r))
                return "F3 did not restore " + room_file("level_zatichki2", r).string() + " of save "
                    + std::to_string(n);
        }
        for (int r = kMarked; r < roomstate::kResetRooms; ++r) {
            const fs::path copy = room_file(folder / "level_zatichki_save", r);
            if (read_all(room_file(folder / "level_zatichki2", r)) != (fs::exists(copy) ? read_all(copy) : chips(0)))
                return "F3 did not restore " + room_file("level_zatichki2", r).string() + " as the copy has it";
        }
        for (const char* left :
            { "save/qv_next.txt", "level_zatichki_save.new", "level_zatichki_save.old", "level_zatichki_save.part" })
            if (fs::exists(folder / left))
                return std::string(left) + " is left after the start and F3";
        return "";
    }

    struct Run {
        fs::path folder, log;
        int failures = 0;
        int kills = 0;

        // After a kill: the next start (or only F3) settles the save, and F3 restores it whole.
        void check(const std::string& what, int older, int newer, bool plain, bool start)
        {
            const int code = wait_for(start_child(folder, log, { Child::Check, 0, 0, plain, start }));
            std::string fault = code == 0 ? pair_fault(folder, older, newer)
                                          : "F3 after it did not restore (status " + std::to_string(code) + ")";
            if (!fault.empty()) {
                std::printf("saved game: %s: %s\n", what.c_str(), fault.c_str());
                ++failures;
            }
        }
    };

    int run(const fs::path& root, int random_kills, std::mt19937& random)
    {
        Run run;
        run.folder = root / "pair";
        run.log = root / "pair.log";
        fs::remove_all(run.folder);
        fs::create_directories(run.folder / "level9");
        std::ofstream(run.folder / "level9" / "x3y4.txt", std::ios::binary) << std::string(832 * 3, '\n');
        fs::create_directories(run.folder / "level_zatichki2");
        for (int r = 0; r < roomstate::kResetRooms; ++r)
            std::ofstream(room_file(run.folder / "level_zatichki2", r), std::ios::binary) << room_chips(0, r);

        int save = 0;
        if (wait_for(start_child(run.folder, run.log, { Child::Save, save, 0, false, false })) != 0) {
            std::printf("saved game: the first save failed (see %s)\n", run.log.c_str());
            return 1;
        }
        struct Variant {
            bool plain, whole, zeros;
        };
        // (Once a save left the rooms of no chips out of the copy, the next copies only the
        // rooms changed.)
        for (const auto& [plain, whole, zeros] :
            { Variant { false, false, false }, Variant { false, true, false }, Variant { true, false, false },
                Variant { true, true, false }, Variant { false, true, true }, Variant { true, false, true } }) {
            const std::string fs_name = std::string(plain ? "without second names" : "with second names")
                + (whole ? ", a whole copy" : ", the rooms changed") + (zeros ? ", the rooms of no chips left out" : "");
            // F2, killed before each of its calls that commit, in turn, until one runs whole.
            // A room whose chip file is gone has its copy removed: the save makes a whole new copy.
            int k = 1;
            for (;; ++k) {
                if (whole) {
                    put(room_file(run.folder / "level_zatichki_save", kMarked + 1), chips(5));
                    fs::remove(room_file(run.folder / "level_zatichki2", kMarked + 1));
                }
                const int code
                    = wait_for(start_child(run.folder, run.log, { Child::Save, save + 1, k, plain, false, zeros }));
                if (code > 0) {
                    std::printf("saved game: F2 %s ended with status %d (see %s)\n", fs_name.c_str(), code, run.log.c_str());
                    ++run.failures;
                }
                ++run.kills;
                run.check(std::string("F2 ") + fs_name + " killed before commit " + std::to_string(k), save, save + 1,
                    plain, k % 2 == 0);
                save = save_named(run.folder);
                if (code == 0)
                    break;
            }
            std::printf("saved game: F2 %s killed before each of its %d commits, the pair whole after each\n",
                fs_name.c_str(), k - 1);
            // (Room kMarked + 1, whose copy was put back above, may hold a copy of its zeros.)
            for (int r = kMarked + 2; zeros && r < roomstate::kResetRooms; ++r)
                if (fs::exists(room_file(run.folder / "level_zatichki_save", r))) {
                    std::printf("saved game: F2 %s: the copy holds %s, a room of no chips\n", fs_name.c_str(),
                        room_file("level_zatichki_save", r).c_str());
                    ++run.failures;
                    break;
                }
            // F3 the same way: the save stays as it is, and the next F3 restores it whole.
            for (k = 1;; ++k) {
                for (int r = 0; r < kMarked; ++r)
                    put(room_file(run.folder / "level_zatichki2", r), chips(104));
                const int code = wait_for(start_child(run.folder, run.log, { Child::Restore, 0, k, plain, false }));
                ++run.kills;
                run.check(std::string("F3 ") + fs_name + " killed before commit " + std::to_string(k), save, save,
                    plain, false);
                if (code > 0) {
                    std::printf("saved game: F3 %s ended with status %d (see %s)\n", fs_name.c_str(), code, run.log.c_str());
                    ++run.failures;
                }
                if (code >= 0)
                    break;
            }
            std::printf("saved game: F3 %s killed before each of its %d commits, the pair whole after each\n",
                fs_name.c_str(), k - 1);
        }
        // Saves one after another, killed at random moments.
        const auto t0 = std::chrono::steady_clock::now();
        if (wait_for(start_child(run.folder, run.log, { Child::Save, save + 1, 0, false, false })) != 0)
            ++run.failures;
        const double one = seconds_since(t0);
        ++save;
        for (int i = 0; i < random_kills; ++i) {
            const pid_t pid = start_child(run.folder, run.log, { Child::SaveAgainAndAgain, save + 1, 0, i % 2 == 1, false });
            std::this_thread::sleep_for(std::chrono::duration<double>(std::uniform_real_distribution<double>(0.3, 4)(random) * one));
            ::kill(pid, SIGKILL);
            wait_for(pid);
            run.check("saves killed at random moments", save, std::numeric_limits<int>::max(), i % 2 == 1, i % 3 == 0);
            // Any save the loop reached: the pair must be of one save.
            const int n = save_named(run.folder);
            if (n > save)
                save = n;
        }
        std::printf("saved game: %d kills before commits, %d at random moments of saves (one takes %.3f s)\n",
            run.kills, random_kills, one);
        return run.failures;
    }

} // namespace pair_kills

} // namespace

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 24;
    const unsigned seed
        = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : static_cast<unsigned>(::time(nullptr));
    std::printf("kill test: %d kills per program, seed %u\n", kills, seed);
    std::mt19937 random(seed);
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return 2;
    g_write_frames = new (shared) std::atomic<int>(0);
    const fs::path root = fs::temp_directory_path() / ("qv-kill-" + std::to_string(::getpid()));
    fs::create_directories(root);
    int failures = 0;
    for (const Program& p : { Program { "quorvin", false }, Program { "plandor", true } })
        if (!std::getenv("QV_KILL_PAIR_ONLY"))
            failures += kill_rounds(p, root, kills, random);
    failures += pair_kills::run(root, kills, random);
    if (failures == 0) {
        if (!std::getenv("QV_KILL_TRACE"))
            fs::remove_all(root);
        std::printf("kill test: every file whole after every kill\n");
        return 0;
    }
    std::printf("kill test: %d faults; the folders are kept in %s\n", failures, root.c_str());
    return 1;
}
