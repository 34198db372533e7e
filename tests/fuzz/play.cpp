// Fuzz target: a saved game, the chip state of its respawn room and that room's file, each of
// any content, restored by F3 on the title screen and played for some frames with the keys the
// input gives, on the headless back end with the generated pictures and the shipped levels.
//
// The input is four parts split at lines "--": the save file, the room-state file, the room
// file, then one byte per frame of play: bits 0 to 5 hold Left, Right, Up, Down, Space and Home
// (the top two bits play no part), except that the bytes FD, FE and FF press F2, ESC and Y and
// leave the held keys as they were. A missing part is an empty file, or no keys.
//
// The system keys are single values so that a byte of random keys seldom presses one: an F2
// copies the chip file of every room and an ESC or Y leaves play, which would take most inputs
// away from the hero and the room.
#include "common/value_text.h"
#include "fuzz_support.h"
#include "game/rooms/state_folder.h"
#include "game/shell/saved_game.h"
#include "game/shell/screens.h"
#include "game/state/game.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <memory>
#include <time.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Stop { };

// The save copy of the chip room-state files, where an input's room-state file goes.
const char* const kSaveCopy = "level_zatichki_save";

struct Parts {
    std::string_view save, state, room, keys;
};

Parts split(std::string_view in)
{
    std::array<std::string_view, 4> parts {};
    size_t n = 0;
    while (n < 3) {
        const size_t cut = in.find("\n--\n");
        if (cut == std::string_view::npos)
            break;
        parts[n++] = in.substr(0, cut + 1);
        in.remove_prefix(cut + 4);
    }
    parts[n] = in;
    return { parts[0], parts[1], parts[2], parts[3] };
}

// The room-state files are copied into the working folder at start, and the resets trust no
// file changed within the last two seconds (a write in the same tick of the file system's clock
// could go unseen), so for the first seconds of a run every reset would read every file. Here
// every writer of those files is the game itself, which tells the resets what it wrote: the
// clock they judge by stands a few seconds ahead.
int64_t clock_ahead()
{
    timespec t {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return static_cast<int64_t>(t.tv_sec + 3) * 1000000000 + t.tv_nsec;
}

// The game after start-up, copied for every input: start-up loads every picture and sound,
// far too slow to repeat.
game::Game& started()
{
    static const std::unique_ptr<game::Game> g = [] {
        const fs::path run = testing_support::runDir();
        testing_support::linkTree(run, fuzz::work_dir(), testing_support::gameWrites);
        // The level folders hold links to the shipped rooms; a written room replaces its link.
        for (const auto& e : fs::directory_iterator(run))
            if (e.is_directory() && testing_support::gameWrites(e.path().filename())
                && e.path().filename().string().rfind("level_", 0) != 0) {
                const fs::path level = fs::path(fuzz::work_dir()) / e.path().filename();
                fs::create_directories(level);
                testing_support::linkTree(e.path(), level, [](const fs::path&) { return false; });
            }
        // The room-state folders are the build's (a zero file for every room), copied, as the
        // game writes them in place; they stay from one input to the next, since a restore and
        // the first frame's resets rewrite them.
        for (const char* f : { "level_zatichki", "level_zatichki2", "level_zatichki3" })
            fs::copy(run / f, fs::path(fuzz::work_dir()) / f, fs::copy_options::recursive);
        fs::create_directories("save");
        fs::create_directories(kSaveCopy);
        roomstate::set_clock(clock_ahead);
        pl::Init(pl::Backend::Headless);
        auto made = std::make_unique<game::Game>();
        game::start_up(*made);
        return made;
    }();
    return *g;
}

// Puts the working folder back as it was before an input: the shipped rooms linked, an empty
// save copy. Files are removed one by one rather than their folders made anew: the folders of
// the save stay, the input's files in them are overwritten or unlinked.
void tidy(const fs::path& room)
{
    std::error_code ec;
    fs::remove(fs::path(kSaveCopy) / room.filename(), ec);
    // An F2 in play puts a copy of every chip file in the save copy's place: it goes whole.
    if (!fs::is_empty(kSaveCopy, ec) || ec) {
        fs::remove_all(kSaveCopy, ec);
        fs::create_directories(kSaveCopy, ec);
    }
    fs::remove_all("screen", ec);
    const fs::path shipped = testing_support::runDir() / room;
    fs::remove(room, ec);
    if (fs::exists(shipped))
        fs::create_symlink(shipped, room, ec);
    else if (fs::is_empty(room.parent_path(), ec) && !fs::exists(testing_support::runDir() / room.parent_path()))
        fs::remove(room.parent_path(), ec);
}

struct Run {
    game::Game* g = nullptr;
    int last_frame = 0;
    bool arrived = false; // the respawn's teleport has put the hero at the saved point
};

// The respawn's teleport takes 25 frames, in all but two of which the hero is away or only
// fades in, and the same for every input: its frame counter skips them. Before the first frame
// of play it moves on to the frame that puts the hero at the saved point; once the next frame
// has set him down it moves on to the frame before the one that lets him go.
void skip_teleport_wait(Run& run, bool set_down)
{
    game::Game& g = *run.g;
    if (run.arrived || g.player_function != 7)
        return;
    if (!set_down && g.tele_sprite == 8) {
        g.tele_sprite = 15;
    } else if (set_down && g.tele_sprite == 17) {
        g.tele_sprite = 31;
        run.arrived = true;
    }
}

// Stops the run at its last frame; only the last one is drawn.
void on_flip(int frame, void* user)
{
    Run& run = *static_cast<Run*>(user);
    if (frame >= run.last_frame)
        throw Stop {};
    skip_teleport_wait(run, true);
    pl::test::SkipPixels(frame + 1 < run.last_frame);
}

void schedule_keys(std::string_view keys, int from)
{
    static constexpr int held_keys[] = { 37, 39, 38, 40, 32, 36 };
    static constexpr int pressed_keys[] = { 113, 27, 89 }; // F2, ESC, Y
    unsigned before = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int at = from + static_cast<int>(i);
        const unsigned byte = static_cast<unsigned char>(keys[i]);
        if (byte >= 0xFD) {
            pl::test::KeyPress(at, pressed_keys[byte - 0xFD]);
            continue;
        }
        const unsigned now = byte & 0x3Fu;
        for (unsigned b = 0; b < 6; ++b) {
            const unsigned bit = 1u << b;
            if ((now & bit) && !(before & bit))
                pl::test::KeyDownAt(at, held_keys[b]);
            if (!(now & bit) && (before & bit))
                pl::test::KeyUpAt(at, held_keys[b]);
        }
        before = now;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    game::Game& fresh = started();
    const Parts parts = split(fuzz::bytes(data, size));
    // Few frames: what an input can do to the game shows within them, and every frame more is
    // an input fewer in the fuzzer's time. The first ones run what is left of the respawn's
    // teleport (see skip_teleport_wait), which sets the hero down at the saved point and lets
    // him go after its fourth frame; the keys take over from there, one frame each. Every frame
    // runs the whole of the game's rules, but only the last one writes pixels: the pictures'
    // placing is worked out in every frame, and filling the display hundreds of thousands of
    // pixels a frame would cost most of an input.
    constexpr int kLeadIn = 4;
    constexpr size_t kMaxFrames = 16;
    const std::string_view keys = parts.keys.substr(0, kMaxFrames);

    // The room-state folders' knowledge goes from input to input, moved rather than copied.
    roomstate::KnownZero known[3] = { std::move(fresh.known_zero1), std::move(fresh.known_zero2),
        std::move(fresh.known_zero3) };
    auto g = std::make_unique<game::Game>(fresh);
    g->known_zero1 = std::move(known[0]);
    g->known_zero2 = std::move(known[1]);
    g->known_zero3 = std::move(known[2]);

    // The save names the room the restored game starts in.
    fuzz::write_file("save/qv.txt", parts.save);
    vtext::Lines save;
    vtext::read_lines("save\\qv.txt", save);
    const int32_t x = save.value(1), y = save.value(2), level = save.value(5);
    const fs::path room
        = fs::path("level" + std::to_string(level)) / ("x" + std::to_string(x) + "y" + std::to_string(y) + ".txt");
    std::error_code ec;
    fs::create_directories(room.parent_path(), ec);
    fs::remove(room, ec);
    fuzz::write_file(room.string(), parts.room);
    fuzz::write_file((fs::path(kSaveCopy) / room.filename()).string(), parts.state);

    // Every random draw gives the same value, taken from the keys, so an input replays alike.
    unsigned sum = 0;
    for (char c : keys)
        sum += static_cast<unsigned char>(c);
    pl::test::FixRnd(static_cast<float>(sum % 101) / 100.0f);
    pl::test::ClearScript();
    Run run;
    run.g = g.get();
    run.last_frame = pl::test::Frame() + kLeadIn + static_cast<int>(keys.size());
    pl::test::OnFlip(on_flip, &run);
    pl::test::SkipPixels(true);
    // The title screen's F3: the game start it leaves pending runs through the loading screen.
    try {
        if (game::restore_saved_game(*g)) {
            // The loading screen's backdrop frames before the level start play no part here.
            g->load_time = 49;
            schedule_keys(keys, pl::test::Frame() + kLeadIn);
            game::Screen next = game::Screen::Loading;
            for (;;) {
                switch (next) {
                case game::Screen::Loading:
                    next = game::loading_screen(*g);
                    break;
                case game::Screen::Title:
                    next = game::title_screen(*g);
                    break;
                case game::Screen::Play:
                    skip_teleport_wait(run, false);
                    next = game::play(*g);
                    break;
                case game::Screen::NextLevel:
                    next = game::next_level_screen(*g);
                    break;
                case game::Screen::Ending:
                    next = game::ending_screen(*g);
                    break;
                }
            }
        }
    } catch (const Stop&) {
    } catch (const pl::ProgramEnd&) {
    }
    pl::test::OnFlip(nullptr, nullptr);
    pl::test::ClearScript();
    pl::test::SkipPixels(false);
    // The room-state folders stay from one input to the next, and so does what the game knows
    // of them: the next input's resets look only at the files this one changed.
    fresh.known_zero1 = std::move(g->known_zero1);
    fresh.known_zero2 = std::move(g->known_zero2);
    fresh.known_zero3 = std::move(g->known_zero3);
    tidy(room);
    return 0;
}
