// Levels a player can always finish. Per shipped level: every open edge of a room leads into a
// room that exists and enters it on an open cell (Seams), and from every place the hero can get
// to, the level can still be finished (NoSoftLock: the game's own frame steps played headless
// from every standing place with the moves a player has). Each level is its own test, so a
// level's result shows apart: Levels/Soundness.Seams/Level17, Levels/Soundness.NoSoftLock/Level5.
// The same checks run from the command line for one level: `replay check <level>` in a run
// folder (levels/README.md).
#include "soft_lock_search.h"
#include "soundness.h"

#include "common/room_file.h"
#include "game/shell/frame_loop.h"
#include "game/state/game.h"

#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

// A room of open background cells; `walls` lists (row, column) cells made solid.
rooms::CellRecord open_room(std::initializer_list<std::pair<int, int>> walls = {})
{
    rooms::CellRecord cells {};
    for (int k = 1; k <= rooms::kCells; ++k)
        cells[k].f = 200;
    for (auto [row, column] : walls)
        cells[rooms::cellIndex(row, column)].f = 0;
    return cells;
}

// A room walled all round but for the cells listed as (row, column).
rooms::CellRecord closed_room(std::initializer_list<std::pair<int, int>> open = {})
{
    rooms::CellRecord cells = open_room();
    for (int k = 1; k <= rooms::kCells; ++k) {
        const int row = rooms::cellRow(k), column = rooms::cellColumn(k);
        if (row == 1 || row == rooms::kRows || column == 1 || column == rooms::kColumns)
            cells[k].f = 0;
    }
    for (auto [row, column] : open)
        cells[rooms::cellIndex(row, column)].f = 200;
    return cells;
}

// A level of the rooms given.
soundness::Level make_level(int number, const std::vector<std::pair<soundness::Room, rooms::CellRecord>>& list)
{
    soundness::Level level;
    level.number = number;
    for (const auto& [room, cells] : list)
        level.rooms[room] = cells;
    return level;
}

std::string joined(const std::vector<soundness::Finding>& findings)
{
    std::string s;
    for (const auto& f : findings)
        s += f.text + "\n";
    return s;
}

// The soft-lock search plays the game in a run folder of its own: the pictures, sounds and
// level folders linked, the room-state folders fresh.
class RunFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        pl::Init(pl::Backend::Headless);
        const fs::path run = testing_support::runDir();
        ASSERT_TRUE(fs::exists(run / "PLAN1.png")) << "the runnable data folder has no pictures: build artdata";
        testing_support::linkShippedLevels(dir_.path());
        // The search leaves rooms thousands of times, and the game writes the room left each
        // time: in memory where there is such a folder.
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) {
            shm_ = fs::path("/dev/shm") / ("qv-soundness-" + dir_.path().filename().string());
            fs::create_directories(shm_, ec);
        }
        for (const char* folder : { "level_zatichki", "level_zatichki2", "level_zatichki3" }) {
            if (!shm_.empty() && fs::create_directories(shm_ / folder, ec))
                fs::create_directory_symlink(shm_ / folder, dir_.path() / folder, ec);
            if (!fs::is_directory(dir_.path() / folder))
                fs::create_directories(dir_.path() / folder);
        }
    }
    void TearDown() override
    {
        pl::test::ClearScript();
        std::error_code ec;
        if (!shm_.empty())
            fs::remove_all(shm_, ec);
    }

    testing_support::TempDir dir_;
    fs::path shm_;
};

class Soundness : public RunFolder, public ::testing::WithParamInterface<int> { };

// A level of two rooms made here, in place of level 9: the first chip lies on a ledge over the
// floor of (0,0), whose far end drops through a hole into (0,1), where the other two chips and
// the exit are. With `wayBack` a teleporter in (0,1) leads up again.
class SoftLockSearch : public RunFolder {
protected:
    void make_level(bool wayBack)
    {
        const fs::path level = dir_.path() / "level9";
        fs::remove_all(level);
        fs::create_directories(level);
        auto walled = [] {
            rooms::CellRecord cells = open_room();
            for (int row = 1; row <= rooms::kRows; ++row)
                for (int column : { 1, 2, 3, 4, 5, rooms::kColumns })
                    cells[rooms::cellIndex(row, column)].f = 0;
            for (int column = 1; column <= rooms::kColumns; ++column)
                cells[rooms::cellIndex(rooms::kRows, column)].f = 0;
            return cells;
        };
        rooms::CellRecord upper = walled(), lower = walled();
        upper[rooms::cellIndex(8, 12)].f = 200; // the hole
        upper[rooms::cellIndex(6, 8)].f3 = 256; // the ledge, a one-way platform
        upper[rooms::cellIndex(5, 8)].f3 = 7; // the first chip on it
        lower[rooms::cellIndex(7, 7)].f3 = 7;
        lower[rooms::cellIndex(7, 8)].f3 = 7;
        lower[rooms::cellIndex(7, 9)].f3 = 10; // the exit, shut until three chips are held
        if (wayBack) {
            rooms::Cell& t = lower[rooms::cellIndex(7, 11)];
            t.f3 = 1; // a teleporter to row 0, standing on the floor there
            t.t_y1 = 0;
            t.t_y2 = 240;
        }
        std::ofstream(level / "x0y0.txt", std::ios::binary) << rooms::room_text(upper);
        std::ofstream(level / "x0y1.txt", std::ios::binary) << rooms::room_text(lower);
        std::ofstream(level / "startpoint.txt", std::ios::binary) << "0\r\n0\r\n288\r\n252\r\n";
    }
};

} // namespace

// The seam rules on small levels made here: what is a fault and what the level rules allow.
TEST(SeamCheck, NamesOpenEdgesIntoNothingOrIntoWall)
{
    using soundness::Level;
    struct Case {
        const char* what;
        Level level;
        std::vector<std::string> says; // the findings, in order; empty: sound
    };
    const Case cases[] = {
        { "a sound pair of rooms",
            make_level(3,
                { { { 0, 0 }, closed_room({ { 6, 13 }, { 7, 13 } }) },
                    { { 1, 0 }, closed_room({ { 6, 1 }, { 7, 1 } }) } }),
            {} },
        { "an open right edge with no room beyond",
            make_level(3, { { { 0, 0 }, closed_room({ { 6, 13 }, { 7, 13 } }) } }),
            { "level 3 room (0,0) right edge, rows 6-7: open, but room (1,0) does not exist" } },
        { "open cells that face wall",
            make_level(2,
                { { { 1, 2 }, closed_room({ { 2, 13 }, { 3, 13 }, { 4, 13 }, { 7, 13 } }) },
                    { { 2, 2 }, closed_room({ { 7, 1 } }) } }),
            { "level 2 room (1,2) right edge, rows 2-4: open, but room (2,2) is wall at column 1 where the hero "
              "comes in" } },
        { "an open left edge, and an open bottom into a room whose top row is wall there",
            make_level(
                5, { { { 1, 0 }, closed_room({ { 4, 1 }, { 5, 1 }, { 8, 6 } }) }, { { 1, 1 }, closed_room({}) } }),
            { "level 5 room (1,0) left edge, rows 4-5: open, but room (0,0) does not exist",
                "level 5 room (1,0) bottom edge, column 6: open, but room (1,1) is wall at row 1 where the hero "
                "comes in" } },
        { "an opening of one cell between walls, too low for the hero",
            make_level(3, { { { 0, 0 }, closed_room({ { 4, 13 } }) } }), {} },
        { "level 1 joins its columns 0 and 20",
            make_level(1,
                { { { 0, 1 }, closed_room({ { 6, 1 }, { 7, 1 } }) },
                    { { 20, 1 }, closed_room({ { 6, 13 }, { 7, 13 } }) } }),
            {} },
        { "the deadly bottom of level 7 outside column 17", make_level(7, { { { 3, 1 }, closed_room({ { 8, 5 } }) } }),
            {} },
        { "level 16's row 2 kills", make_level(16, { { { 0, 2 }, closed_room({ { 8, 5 } }) } }), {} },
        { "level 16's bottom below row 2 leads nowhere", make_level(16, { { { 0, 3 }, closed_room({ { 8, 5 } }) } }),
            { "level 16 room (0,3) bottom edge, column 5: open, and the bottom edge of this row leads nowhere (the "
              "hero falls for ever)" } },
        { "level 7's column 17 leads down below row 1", make_level(7, { { { 17, 2 }, closed_room({ { 8, 5 } }) } }),
            { "level 7 room (17,2) bottom edge, column 5: open, but room (17,3) does not exist" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = soundness::seams(c.level);
        std::vector<std::string> texts;
        for (const auto& f : found)
            texts.push_back(f.text);
        EXPECT_EQ(texts, c.says);
    }
    // A one-way platform or a bridge in one of the two bottom rows is a floor, not an opening.
    Level floors = make_level(4, { { { 0, 0 }, closed_room({ { 8, 2 }, { 8, 3 }, { 8, 4 } }) } });
    floors.rooms[{ 0, 0 }][rooms::cellIndex(8, 2)].f3 = 256;
    floors.rooms[{ 0, 0 }][rooms::cellIndex(8, 3)].f4 = 223;
    floors.rooms[{ 0, 0 }][rooms::cellIndex(7, 4)].f4 = 223;
    EXPECT_EQ(joined(soundness::seams(floors)), "");
}

// The first chip walked under and the hole taken: the level can no longer be finished, and the
// finding names the rooms, where the hero stands and the chip he cannot reach. A teleporter
// back up makes the same level sound.
TEST_F(SoftLockSearch, FindsAChipLeftBehindAboveAOneWayDrop)
{
    make_level(false);
    const soundness::SearchResult locked = soundness::soft_locks(9);
    ASSERT_TRUE(locked.started);
    EXPECT_GT(locked.finishing, 0) << "the level can be finished when the chip is taken first";
    ASSERT_EQ(locked.findings.size(), 1u) << joined(locked.findings);
    EXPECT_NE(locked.findings[0].text.find("level 9 room (0,1) row 7"), std::string::npos) << locked.findings[0].text;
    EXPECT_NE(locked.findings[0].text.find("cannot reach the chip of room (0,0) row 5 column 8"), std::string::npos)
        << locked.findings[0].text;

    make_level(true);
    const soundness::SearchResult sound = soundness::soft_locks(9);
    EXPECT_TRUE(sound.findings.empty()) << joined(sound.findings);
}

TEST_P(Soundness, Seams)
{
    const soundness::Level level = soundness::read_level((testing_support::sourceDir() / "data").string(), GetParam());
    ASSERT_FALSE(level.rooms.empty()) << "level " << GetParam() << " has no rooms";
    const auto found = soundness::seams(level);
    EXPECT_TRUE(found.empty()) << joined(found);
}

// Under the sanitizers every frame costs many times more: there the search plays the first few
// hundred places only, for what the sanitizers find in the code it runs.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_P(Soundness, NoSoftLock)
{
    soundness::SearchOptions options;
    if (kSanitized)
        options.maxPlaces = 150;
    const soundness::SearchResult r = soundness::soft_locks(GetParam(), options);
    ASSERT_TRUE(r.started) << "the hero never stood in level " << GetParam();
    if (kSanitized)
        return;
    std::printf(
        "level %d: %d places, %d of them finish the level, %ld frames\n", GetParam(), r.places, r.finishing, r.frames);
    EXPECT_GT(r.finishing, 0) << "no place of level " << GetParam() << " leads to its exit";
    EXPECT_TRUE(r.findings.empty()) << joined(r.findings);
}

INSTANTIATE_TEST_SUITE_P(Levels, Soundness, ::testing::Range(0, 19),
    [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// The search plays the game's own frames: from the hero standing where the search's start leaves
// him, the same keys played by the search and by the game's frame with its real steps, drawing
// and files, keep the hero, his rooms and his chips the same in every frame, through a fall
// into the room below, chips taken, a teleporter and the exit.
TEST_F(SoftLockSearch, PlaysTheFramesTheGamePlays)
{
    make_level(true);
    soundness::SoftLockSearch search(9, {});
    ASSERT_TRUE(search.start());
    game::Game& searched = search.game();
    auto played = std::make_unique<game::Game>(searched);
    pl::test::FixRnd(0.5f); // both draw from one generator, in turns

    struct Keys {
        const char* keys;
        int frames;
    };
    // Right to the hole and down into (0,1), left over two chips, the teleporter up, a jump, then
    // down again and Down on the exit.
    const Keys script[] = { { "R", 90 }, { "", 60 }, { "L", 26 }, { "", 20 }, { "L", 8 }, { "", 10 }, { "R", 24 },
        { "", 10 }, { "D", 1 }, { "", 60 }, { "P", 1 }, { "", 40 }, { "R", 90 }, { "", 60 }, { "L", 24 }, { "", 10 },
        { "D", 1 }, { "", 80 } };
    // The hero, the frame's counters, the weapon's heat, the explosion pool and the room's cells.
    auto state = [](const game::Game& g) {
        std::vector<int32_t> v { g.level_x, g.level_y, g.xpos, g.ypos, g.chip, g.death, g.player_function,
            g.tele_sprite, g.playerRazworot, g.end_level, g.new_xy, g.Load, g.ttime, g.time, g.power, g.weapon_energy,
            g.save2 };
        for (const game::Explosion& e : g.booms)
            v.insert(v.end(), { e.boom, e.frame });
        for (int k = 1; k <= rooms::kCells; ++k) {
            const rooms::Cell& c = g.cells[k];
            v.insert(v.end(), { c.f, c.f3, c.f4, c.zatichka, c.zatichka2, c.zatichka3 });
        }
        return v;
    };
    std::set<std::pair<int32_t, int32_t>> rooms;
    int32_t chips = 0;
    bool finished = false;
    int frame = 0;
    for (const Keys& k : script) {
        for (int i = 0; i < k.frames && !finished; ++i, ++frame) {
            const auto byTheSearch = search.frame(k.keys);
            const game::FrameEnd byTheGame = game::frame_step(*played, game::FrameSteps {});
            ASSERT_EQ(state(searched), state(*played)) << "frame " << frame << " of the keys";
            ASSERT_EQ(byTheSearch == soundness::SoftLockSearch::End::Finished,
                byTheGame == game::FrameEnd::NextLevel || byTheGame == game::FrameEnd::Ending)
                << "frame " << frame;
            rooms.insert({ searched.level_x, searched.level_y });
            chips = std::max(chips, searched.chip);
            finished = byTheSearch == soundness::SoftLockSearch::End::Finished;
        }
    }
    pl::test::FixRnd(std::numeric_limits<float>::quiet_NaN());
    // What the frames went through, so that the comparison above meant something.
    EXPECT_EQ(rooms.size(), 2u);
    EXPECT_GE(chips, 2);
}
