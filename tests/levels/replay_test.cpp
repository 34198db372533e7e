// The level replays of levels/levelN/replay.txt: each is played from a fresh game started on
// its level from the title screen, through the real screens headless, and must reach the
// level's exit with what its file expects (chips, rooms passed, deaths, kills, respawn room).
// The episodes are then played whole, from the title through each level's replay in turn to
// the ending screen.
//
// To see where a replay goes wrong, run with QV_REPLAY_TRACE=1: every play frame prints the
// replay line, the room, the hero's position and jump phase, his state, the chips and the kills
// (or use the replay tool's "try" in a run folder).
#include "replay.h"

#include "game/state/game.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every level is held to the rules of a level that fights back: every hostile placed in a room
// the replay stands in is met (its body or shot comes within a cell of the hero, or he destroys
// it), unless the room's text says why not with a comment line "// unmet <column> <row>: <why>",
// and `expect kills` counts only the enemies and shootable barriers destroyed.

fs::path replayFile(int level)
{
    return testing_support::sourceDir() / "levels" / ("level" + std::to_string(level)) / "replay.txt";
}

// A run folder of our own: the pictures, sounds and level folders linked, the room-state
// folders fresh.
class Replays : public ::testing::Test {
protected:
    void SetUp() override
    {
        pl::Init(pl::Backend::Headless);
        const fs::path run = testing_support::runDir();
        ASSERT_TRUE(fs::exists(run / "PLAN1.png")) << "the runnable data folder has no pictures: build artdata";
        testing_support::linkShippedLevels(dir_.path());
        for (const char* folder : { "level_zatichki", "level_zatichki2", "level_zatichki3" })
            fs::create_directories(dir_.path() / folder);
    }
    void TearDown() override { pl::test::ClearScript(); }

    static replay::Script load(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        replay::Script s;
        std::string error;
        EXPECT_TRUE(replay::parse(text.str(), s, error)) << file.string() << ": " << error;
        return s;
    }
    static replay::Script load(int level) { return load(replayFile(level)); }

    // Plays the levels one after the other from the title (its keys, or the first level's own
    // key) and checks each against its replay.
    std::vector<replay::Outcome> play(const std::vector<int>& levels, const std::vector<int>& titleKeys = {})
    {
        std::vector<std::pair<int, replay::Script>> scripts;
        for (int l : levels)
            scripts.push_back({ l, load(l) });
        return playScripts(scripts, titleKeys);
    }
    std::vector<replay::Outcome> playScripts(
        const std::vector<std::pair<int, replay::Script>>& scripts, const std::vector<int>& titleKeys = {})
    {
        replay::Options options;
        options.trace = std::getenv("QV_REPLAY_TRACE") != nullptr;
        options.titleKeys = titleKeys;
        auto g = std::make_unique<game::Game>();
        const auto outcomes = replay::play(*g, scripts, options);
        for (size_t i = 0; i < scripts.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(scripts[i].first));
            if (i >= outcomes.size()) {
                ADD_FAILURE() << "the level was never reached";
                break;
            }
            const int level = scripts[i].first;
            replay::Outcome o = outcomes[i];
            std::printf("%s\n%s\n", replay::describe(o).c_str(), replay::hostiles_report(o).c_str());
            for (const std::string& f : replay::check(scripts[i].second, o)) {
                ADD_FAILURE() << f;
            }
            const auto excused = replay::excused_hostiles(replayFile(level).parent_path().string());
            for (const replay::Hostile& h : replay::unmet(o, excused)) {
                const std::string where = replay::hostile_name(h) + " of room " + std::to_string(h.room.first) + ","
                    + std::to_string(h.room.second) + " is never met";
                ADD_FAILURE() << where;
            }
            if (i + 1 < scripts.size()) {
                EXPECT_EQ(outcomes[i].nextLevel, scripts[i + 1].first) << "the exit leads elsewhere";
            }
        }
        return outcomes;
    }

    testing_support::TempDir dir_;
};

class LevelReplay : public Replays, public ::testing::WithParamInterface<int> { };
class RespawnSafety : public Replays, public ::testing::WithParamInterface<int> { };

} // namespace

TEST_P(LevelReplay, ReachesTheExitWithWhatTheLevelIsAbout)
{
    if (!fs::exists(replayFile(GetParam())))
        GTEST_SKIP() << "level " << GetParam() << " has no replay yet";
    play({ GetParam() });
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::Range(0, 19),
    [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// A hero who dies is set down at the level's start or at the checkpoint he took last. One who
// then stands still must live four seconds (100 frames of control) there: the start and every
// checkpoint the replay takes, each tried by a death the frame it is taken. The replay tool
// prints the same for one level: `replay respawns <level> <replay file>`.
TEST_P(RespawnSafety, AStillHeroLivesAfterEachRespawn)
{
    if (!fs::exists(replayFile(GetParam())))
        GTEST_SKIP() << "level " << GetParam() << " has no replay yet";
    const replay::Script script = load(GetParam());
    auto g = std::make_unique<game::Game>();
    const auto outcomes = replay::play(*g, { { GetParam(), script } }, replay::Options {});
    ASSERT_FALSE(outcomes.empty());
    ASSERT_FALSE(outcomes[0].respawnPoints.empty()) << "the hero never stood in level " << GetParam();
    constexpr int kFrames = 100;
    for (size_t i = 0; i < outcomes[0].respawnPoints.size(); ++i) {
        const replay::RespawnPoint& p = outcomes[0].respawnPoints[i];
        EXPECT_GE(replay::still_life(GetParam(), script, p, kFrames), kFrames)
            << replay::respawn_name(p, i == 0) << ", taken at frame " << p.frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RespawnSafety, ::testing::Range(0, 19),
    [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Two replays started at once in one run folder, each on a level that F3 starts from a saved
// game of its start point: they share the save file and the room-state files. Each run ends by
// itself, whichever saved game it found.
TEST_F(Replays, TwoRunsInOneFolderAtOnceBothEnd)
{
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> runs;
    for (int level : { 2, 5 }) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char c;
            (void)::read(go[0], &c, 1); // both start together
            replay::Script s;
            s.steps.push_back({ "", 30, 1 });
            auto g = std::make_unique<game::Game>();
            replay::play(*g, { { level, s } }, replay::Options {});
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        runs.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    // Far more than a run takes on a loaded machine; a run that plays on without end never ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (pid_t pid : runs) {
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            ::usleep(20000);
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "a run was still playing after two minutes";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// "Episode Vornell" on the title, then levels 8 to 12, each entered from the one before through
// its next-level screen, to the ending screen after level 12.
TEST_F(Replays, VornellFromTheTitleToTheEnding)
{
    constexpr int kDown = 40, kSpace = 32;
    play({ 8, 9, 10, 11, 12 }, { kDown, kSpace });
}

// Level 0's way out in its start room (0, 1) leads to level 7; the store's way out leads to
// level 1 (its own replay): both ways are built, the short one reached by the lift pad of (0, 2).
TEST_F(Replays, OldWorksStartRoomWayOutLeadsToTheLastLevel)
{
    const auto outcomes = playScripts({ { 0, load(replayFile(0).parent_path() / "short-way.txt") } });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].nextLevel, 7);
}

// "New Episode Tilbrook" (Space on the title) through 14 to 18, the old works of level 0 by the
// store's way out, then levels 1 to 7 to the ending screen, each level entered from the one
// before.
TEST_F(Replays, TilbrookFromTheTitleToTheEnding)
{
    constexpr int kSpace = 32;
    play({ 14, 15, 16, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7 }, { kSpace });
}

TEST(ReplayFormat, StepsAndExpectationsAndTheirMistakes)
{
    replay::Script s;
    std::string error;
    ASSERT_TRUE(replay::parse("# a comment\n\nexpect chips 3 # three\nexpect rooms 0,1 -1,2\nexpect deaths 1\n"
                              "expect kills 2\nexpect respawn 2 2\nR 74\n. 2\nRU 1\nHPFLD 3\n",
        s, error))
        << error;
    EXPECT_EQ(s.expect.chips, 3);
    EXPECT_EQ(s.expect.rooms, (std::vector<replay::Room> { { 0, 1 }, { -1, 2 } }));
    EXPECT_EQ(s.expect.deaths, 1);
    EXPECT_EQ(s.expect.kills, 2);
    EXPECT_TRUE(s.expect.respawn);
    EXPECT_EQ(s.expect.respawnRoom, (replay::Room { 2, 2 }));
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[1].keys, "");
    EXPECT_EQ(s.steps[2].keys, "RU");
    EXPECT_EQ(s.steps[3].frames, 3);
    EXPECT_EQ(s.steps[3].line, 11);

    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        { "R 0\n", "line 1: a step lasts one frame or more" },
        { "R\n", "line 1: a step is the keys held and a number of frames" },
        { "\nX 3\n", "line 2: no key named 'X'" },
        { "RR 3\n", "line 1: key 'R' given twice" },
        { "expect rooms 1\n", "line 1: a room is written x,y, not \"1\"" },
        { "expect lives 3\n", "line 1: nothing to expect named \"lives\"" },
        { "expect respawn 2\n", "line 1: expect respawn takes the room's x and y" },
        { "expect chips three\n", "line 1: expect chips takes one number" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(replay::parse(c.text, s, error));
        EXPECT_EQ(error, c.says);
    }
}

TEST(ReplayFormat, RecordedFramesBecomeStepsThatReadBack)
{
    const std::vector<std::string> frames { "R", "R", "R", "", "", "RU", "", "L" };
    const std::string text = replay::format(replay::steps_from_frames(frames));
    EXPECT_EQ(text, "R 3\n. 2\nRU 1\n. 1\nL 1\n");
    replay::Script s;
    std::string error;
    ASSERT_TRUE(replay::parse(text, s, error)) << error;
    EXPECT_EQ(replay::format(s.steps), text);
}
