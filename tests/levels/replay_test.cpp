// Replays of the two episode starts: the whole program runs headless from start-up, the title
// screen's episode is chosen, and once the hero stands in the level a recorded key script
// plays it through to the next-level screen. The end state is checked: the rooms passed, the
// chips, the respawn point and the room-state files left behind.
//
// To see where a script goes wrong, run with QV_REPLAY_TRACE=1: every play frame prints the
// room, the hero's position and jump phase, his state and the chips.
#include "game/shell/program.h"
#include "game/state/game.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32;

// One step of a key script: the keys held (letters L, R, U, D, H for Home; "." for none) for
// a number of frames, one step after the other.
struct Step {
    const char* keys;
    int frames;
};

struct Stop { };

struct Replay {
    game::Game* g = nullptr;
    int level = 0; // the level being played
    int titleKeysAt = 0; // frame of the first title key
    std::vector<int> title; // keys pressed on the title screen, 5 frames apart
    std::vector<Step> script;
    bool scheduled = false;
    int controlFrame = -1; // first frame with the hero standing, under control
    int lastFrame = 0;
    bool trace = false;
    std::set<std::pair<int, int>> rooms;
};

int keyOf(char c)
{
    switch (c) {
    case 'L':
        return kLeft;
    case 'R':
        return kRight;
    case 'U':
        return kUp;
    case 'D':
        return kDown;
    case 'H':
        return kHome;
    default:
        return 0;
    }
}

void schedule(Replay& r, int from)
{
    int at = from;
    for (const Step& s : r.script) {
        for (const char* c = s.keys; *c; ++c) {
            if (int key = keyOf(*c)) {
                pl::test::KeyDownAt(at, key);
                pl::test::KeyUpAt(at + s.frames, key);
            }
        }
        at += s.frames;
    }
    r.lastFrame = at;
}

void onFlip(int frame, void* user)
{
    auto& r = *static_cast<Replay*>(user);
    game::Game& g = *r.g;
    if (frame == r.titleKeysAt)
        for (size_t i = 0; i < r.title.size(); ++i)
            pl::test::KeyPress(frame + 1 + 5 * static_cast<int>(i), r.title[i]);
    if (g.l != r.level) {
        if (r.scheduled)
            throw Stop {}; // the level exit has moved on to the next level
        return;
    }
    bool standing = g.player_function == 0 && g.tele_sprite == 0 && g.respaun == 0 && g.ypos != -10000;
    if (!r.scheduled && standing && g.go == 0) {
        r.scheduled = true;
        r.controlFrame = frame;
        schedule(r, frame + 1);
    }
    if (!r.scheduled)
        return;
    r.rooms.insert({ g.level_x, g.level_y });
    if (r.trace)
        std::printf("%5d room %d,%d  x %4d y %5d  pr %2d  pf %d tele %2d  chip %d energy %3d\n", frame - r.controlFrame,
            g.level_x, g.level_y, g.xpos, g.ypos, g.pr_time, g.player_function, g.tele_sprite, g.chip, g.weapon_energy);
    if (frame > r.lastFrame + 400)
        throw Stop {}; // the script has run out long ago: the level was not left
}

class LevelReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        pl::Init(pl::Backend::Headless);
        const fs::path run = testing_support::runDir();
        ASSERT_TRUE(fs::exists(run / "PLAN1.png")) << "the runnable data folder has no pictures: build artdata";
        // The pictures, sounds and level files are linked, file by file, so that whatever the
        // game creates lands in the test's folder; the room-state folders are fresh.
        testing_support::linkTree(run, dir_.path(), [](const fs::path& relative) {
            const std::string top = relative.begin()->string();
            return top.rfind("level_zatichki", 0) == 0 || top == "save" || top == "screen";
        });
        for (const char* folder : { "level_zatichki", "level_zatichki2", "level_zatichki3" })
            fs::create_directories(dir_.path() / folder);
        game_ = std::make_unique<game::Game>();
    }
    void TearDown() override
    {
        pl::test::OnFlip(nullptr, nullptr);
        pl::test::ClearScript();
    }

    // Runs the program: title keys from frame 120 (the title screen follows the 100 frames of
    // the first loading screen), then the script once the hero stands in the level.
    void play(Replay& r)
    {
        r.g = game_.get();
        r.titleKeysAt = 120;
        r.trace = std::getenv("QV_REPLAY_TRACE") != nullptr;
        pl::test::OnFlip(onFlip, &r);
        try {
            game::run_game(*game_);
        } catch (const Stop&) {
        } catch (const pl::ProgramEnd&) {
        }
        pl::test::OnFlip(nullptr, nullptr);
    }

    // Line k (1..104) of a room-state file.
    int state(const std::string& folder, int x, int y, int k)
    {
        std::ifstream in(dir_.path() / folder / ("x" + std::to_string(x) + "y" + std::to_string(y) + ".txt"));
        std::string line;
        for (int i = 1; i <= k && std::getline(in, line); ++i) { }
        return std::atoi(line.c_str());
    }

    game::Game& g() { return *game_; }

    testing_support::TempDir dir_;
    std::unique_ptr<game::Game> game_;
};

int cell(int row, int column) { return (row - 1) * 13 + column; }

} // namespace

// "New Episode Tilbrook": level 14, start in room (0, 0). Right through the entrance; in
// (1, 0) up onto the ledge and over onto the gantry for the first chip; through (2, 0) and
// down its shaft into (2, 1): the checkpoint, then up onto the ledge for the second chip; in
// (3, 1) up two ledges for the third chip and the teleporter up into (3, 0); left through
// (2, 0), jumping the shaft, back to the entrance, where the exit now stands open.
TEST_F(LevelReplay, TilbrookFromTheTitleToTheNextLevel)
{
    Replay r;
    r.level = 14;
    r.title = { kSpace };
    // clang-format off
    r.script = {
        // (0, 0) to (1, 0), under the low ledge; straight up onto it
        { "R", 74 }, { ".", 2 }, { "U", 1 }, { ".", 14 },
        // along it, then up and to the right onto the gantry
        { "R", 3 }, { ".", 2 }, { "RU", 1 }, { ".", 14 },
        // along the gantry past the chip, off its end, on into (2, 0) and down the shaft
        { "R", 114 },
        // (2, 1): landed on the checkpoint; back left under the second chip and up for it
        { "L", 42 }, { ".", 2 }, { "U", 1 }, { ".", 14 },
        // off the ledge to the right, on into (3, 1), up the two ledges to the third chip
        { "R", 107 }, { ".", 2 }, { "U", 1 }, { ".", 14 },
        { "R", 1 }, { ".", 2 }, { "RU", 1 }, { ".", 14 }, { "R", 5 }, { ".", 2 },
        // back down both ledges to the teleporter
        { "L", 33 }, { ".", 3 }, { "D", 2 }, { ".", 40 },
        // (3, 0): the weapon item by the wall, then left into (2, 0) to the edge of the shaft
        { "R", 20 }, { ".", 2 }, { "L", 73 },
        // over the shaft, and on left through (1, 0) to the exit in (0, 0)
        { ".", 2 }, { "H", 1 }, { ".", 22 }, { "L", 190 }, { ".", 2 }, { "D", 2 },
    };
    // clang-format on
    play(r);

    ASSERT_GE(r.controlFrame, 0) << "the hero never stood in level 14";
    EXPECT_EQ(g().l, 15) << "the level was not left";
    EXPECT_EQ(g().chip, 3);
    const std::set<std::pair<int, int>> passed { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 2, 1 }, { 3, 1 } };
    EXPECT_EQ(r.rooms, passed);
    // The respawn point is the checkpoint of (2, 1), column 11 over the floor of row 8.
    EXPECT_EQ(g().old_level_X, 2);
    EXPECT_EQ(g().old_level_Y, 1);
    EXPECT_EQ(g().oldX, 480);
    EXPECT_EQ(g().oldY, 252);
    // The chips taken are marked in the second room-state files of their rooms.
    EXPECT_EQ(state("level_zatichki2", 1, 0, cell(3, 9)), 1);
    EXPECT_EQ(state("level_zatichki2", 2, 1, cell(4, 5)), 1);
    EXPECT_EQ(state("level_zatichki2", 3, 1, cell(3, 12)), 1);
    // The weapon item of (3, 0) is gone in its first room-state file.
    EXPECT_EQ(state("level_zatichki", 3, 0, cell(7, 10)), 1);
}

// "Episode Vornell": level 8, start in room (0, 1). Right into (1, 1), up onto the low ledge
// and up and left onto the high one for the first chip; through (2, 1) and down its shaft into
// (2, 2): the checkpoint, then up onto the ledge for the second chip; left over the bridge of
// (1, 2), where the weapon item lies; in (0, 2) a jump for the third chip and the teleporter up
// into (0, 1), where the exit now stands open.
TEST_F(LevelReplay, VornellFromTheTitleToTheNextLevel)
{
    Replay r;
    r.level = 8;
    r.title = { kDown, kSpace };
    // clang-format off
    r.script = {
        // (0, 1) to (1, 1), under the low ledge; straight up onto it
        { "R", 104 }, { ".", 2 }, { "U", 1 }, { ".", 14 },
        // up and to the left onto the high ledge, along it to the chip
        { "H", 1 }, { ".", 14 }, { "L", 4 }, { ".", 2 },
        // back right, down both ledges, on into (2, 1) and down its shaft
        { "R", 114 },
        // (2, 2): back left past the checkpoint under the second chip, up onto its ledge
        { "L", 54 }, { ".", 2 }, { "U", 1 }, { ".", 14 },
        // off the ledge, left over the bridge of (1, 2) into (0, 2), under the third chip
        { "L", 148 }, { ".", 2 }, { "U", 1 }, { ".", 22 },
        // right to the teleporter and up into (0, 1); left to the open exit
        { "R", 20 }, { ".", 2 }, { "D", 2 }, { ".", 40 }, { "L", 33 }, { ".", 2 }, { "D", 2 },
    };
    // clang-format on
    play(r);

    ASSERT_GE(r.controlFrame, 0) << "the hero never stood in level 8";
    EXPECT_EQ(g().l, 9) << "the level was not left";
    EXPECT_EQ(g().chip, 3);
    const std::set<std::pair<int, int>> passed { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };
    EXPECT_EQ(r.rooms, passed);
    // The respawn point is the checkpoint of (2, 2), column 9 over the floor of row 8.
    EXPECT_EQ(g().old_level_X, 2);
    EXPECT_EQ(g().old_level_Y, 2);
    EXPECT_EQ(g().oldX, 384);
    EXPECT_EQ(g().oldY, 252);
    EXPECT_EQ(state("level_zatichki2", 1, 1, cell(3, 6)), 1);
    EXPECT_EQ(state("level_zatichki2", 2, 2, cell(5, 3)), 1);
    EXPECT_EQ(state("level_zatichki2", 0, 2, cell(5, 4)), 1);
    // The weapon items of (1, 1) and (1, 2) are gone in their first room-state files.
    EXPECT_EQ(state("level_zatichki", 1, 1, cell(7, 3)), 1);
    EXPECT_EQ(state("level_zatichki", 1, 2, cell(7, 11)), 1);
}
