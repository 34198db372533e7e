// The next-level and ending screens, the start point and level start, and an episode started
// from the title reaching play in its level and room.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "platform/platform.h"

#include <filesystem>
#include <limits>

using namespace shell_test;
namespace keys = game::keys;

namespace {
// Fixture for these tests: after the base fixture's own setup it calls start_up(), so every test
// begins with the shell already started.
class ScreensTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
    }
    // Counts the recorded plays whose sound matches the argument; two plays of the same sound give
    // 2, and a sound never played gives 0.
    size_t plays_of(pl::Sound sound)
    {
        size_t n = 0;
        for (const auto& p : pl::test::PlayedSounds())
            n += p.sound == sound ? 1 : 0;
        return n;
    }
};
}

TEST_F(ScreensTest, NextLevelScreenPlaysItsMusicOnceAndSpaceStartsTheLevel)
{
    auto& s = g();
    s.l = 3;
    // Space arrives on frame 5, and the check on frame() below shows the screen returns on that
    // frame.
    press(5, keys::Space);
    game::Screen next = game::Screen::Play;
    // Twenty frames is only an upper bound; the screen ends as soon as Space is read.
    run_frames([&] { next = game::next_level_screen(g()); }, 20);
    ASSERT_EQ(next, game::Screen::Loading);
    // The music is played exactly once over all five frames, and the last recorded play went to
    // channel2.
    EXPECT_EQ(plays_of(s.sounds[25]), 1u);
    EXPECT_EQ(pl::test::PlayedSounds().back().channel, s.channel2);
    // The music flag is cleared after it plays, which is why it is not started again on later
    // frames.
    EXPECT_EQ(s.next_level_music, 0);
    // The built-in start point of level 3, and a game start pending.
    EXPECT_EQ(s.old_level_X, 1);
    EXPECT_EQ(s.old_level_Y, 1);
    EXPECT_EQ(s.oldX, 432);
    EXPECT_EQ(s.oldY, 204);
    // Leaving with Space sets both go and zatichka_2 to 1 and chip to 0.
    EXPECT_EQ(s.go, 1);
    EXPECT_EQ(s.zatichka_2, 1);
    EXPECT_EQ(s.chip, 0);
    EXPECT_EQ(frame(), 5);
}

TEST_F(ScreensTest, NextLevelMusicComesBackAfterAScreenLeftWithSoundOff)
{
    auto& s = g();
    // With sound off the first visit must play nothing, yet it must not use up the music.
    s.sound = 0;
    s.l = 2;
    press(3, keys::Space);
    run([&] { game::next_level_screen(g()); });
    EXPECT_EQ(plays_of(s.sounds[25]), 0u);
    // Sound is back on for the second visit, which plays the music once, so the silent visit left
    // it pending.
    s.sound = 1;
    press(3, keys::Space);
    run([&] { game::next_level_screen(g()); });
    EXPECT_EQ(plays_of(s.sounds[25]), 1u);
}

TEST_F(ScreensTest, NextLevelQuitPromptStaysOpenUntilNOrANewEsc)
{
    auto& s = g();
    // With quit_time2 at 0, the ESC on frame 1 opens the prompt at once.
    s.quit_time2 = 0;
    press(1, keys::Escape);
    run_frames([&] { game::next_level_screen(g()); }, 6);
    EXPECT_EQ(s.quit2, 1) << "the ESC that opened the prompt does not close it";
    EXPECT_GT(s.quit_time2, 2) << "the prompt holds the screen";

    // For each closing key the prompt is forced open again, and one press within three frames must
    // close it.
    for (int key : { keys::N, keys::Escape }) {
        SCOPED_TRACE(key);
        s.quit2 = 1;
        press(1, key);
        run_frames([&] { game::next_level_screen(g()); }, 3);
        EXPECT_EQ(s.quit2, 0);
    }

    // The ESC on frame 1 opens the prompt and the Y on frame 2 answers it, so the run returns code
    // 0 instead of a screen.
    press(1, keys::Escape);
    press(2, keys::Y);
    EXPECT_EQ(run_frames([&] { game::next_level_screen(g()); }, 10), 0) << "Y ends the program";
}

TEST_F(ScreensTest, EndingScreenShowsTheCreditsInFlickeringColours)
{
    auto& s = g();
    // A fixed random value of 100.7 gives each colour channel 100, which is what every credit is
    // checked against below.
    pl::test::FixRnd(100.7f);
    pl::test::RecordDraws(true);
    press(3, keys::Space);
    const int code = run([&] { game::ending_screen(g()); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(plays_of(s.sounds[26]), 1u);
    struct Credit {
        const char* text;
        float x, y;
    };
    const Credit credits[] = {
        { "THE END", 200, 100 },
        { "Programming: tilbrook", 200, 160 },
        { "Levels: Vornell and tilbrook", 200, 190 },
        { "Original game created by: ", 100, 280 },
        { "Olvar Drestan", 200, 310 },
        { "Tomril Vask", 200, 340 },
        { "Benrik Holtane", 200, 370 },
        { "Curwin Marbeau", 200, 400 },
    };
    std::vector<pl::test::DrawCall> texts;
    for (const auto& d : pl::test::Draws())
        if (d.kind == pl::test::DrawCall::Text)
            texts.push_back(d);
    // Eight credits drawn over four passes give 32 text draws.
    ASSERT_EQ(texts.size(), 4 * std::size(credits)) << "four passes: Space is read after the credits";
    for (size_t i = 0; i < texts.size(); ++i) {
        // Draw i belongs to credit i mod 8, so draw 9 is "Programming: tilbrook" again.
        const Credit& c = credits[i % std::size(credits)];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(texts[i].text, c.text);
        EXPECT_EQ(texts[i].x, c.x);
        EXPECT_EQ(texts[i].y, c.y);
        // The text scale is twice zoom and zoom2.
        EXPECT_FLOAT_EQ(texts[i].scaleX, s.zoom * 2);
        EXPECT_FLOAT_EQ(texts[i].scaleY, s.zoom2 * 2);
        EXPECT_EQ(texts[i].r, 100);
        EXPECT_EQ(texts[i].g, 100);
        EXPECT_EQ(texts[i].b, 100);
    }
    // The fixed random value is reset with NaN once the checks are done.
    pl::test::FixRnd(std::numeric_limits<float>::quiet_NaN());
}

TEST_F(ScreensTest, AnEscPendingFromPlayEndsTheEndingAtOnceAndSoundOffPlaysNoMusic)
{
    g().sound = 0;
    press(1, keys::Escape);
    // The flip delivers the frame-1 ESC before the ending screen starts, just as it would at the
    // end of play.
    pl::Flip(0); // the ESC arrives at the end of play
    pl::test::RecordDraws(true);
    const int before = frame();
    EXPECT_EQ(run([&] { game::ending_screen(g()); }), 0);
    // No frame passes, nothing is drawn and, with sound off, the ending music is not played.
    EXPECT_EQ(frame(), before);
    EXPECT_TRUE(pl::test::Draws().empty());
    EXPECT_EQ(plays_of(g().sounds[26]), 0u);
}

TEST_F(ScreensTest, ALevelStartBeforeItsPassFiftyOfTheLoadingScreen)
{
    auto& s = g();
    s.go = 1;
    // load_time starts at 20, so the next pass is 21; passes 21 to 49 make 29 presented frames,
    // and pass 50 starts the level.
    s.load_time = 20;
    s.old_level_X = 6;
    s.old_level_Y = 2;
    s.oldX = 100;
    s.oldY = 50;
    s.intro = 1;
    game::Screen next = game::Screen::Title;
    run([&] { next = game::loading_screen(g()); });
    EXPECT_EQ(next, game::Screen::Play);
    EXPECT_EQ(frame(), 29) << "passes 21 to 49 are presented, the level starts in pass 50";
    EXPECT_EQ(s.intro, 0);
    EXPECT_EQ(s.go, 0);
    EXPECT_EQ(s.level_x, 6);
    EXPECT_EQ(s.level_y, 2);
    EXPECT_EQ(s.xkr, 100);
    EXPECT_EQ(s.ykr, 50);
    // The level start sets ypos to -10000.
    EXPECT_EQ(s.ypos, -10000);
}

TEST_F(ScreensTest, LevelsAbove777AreProbedForTheirRoomExtents)
{
    // Empty room files are enough, since only their names are probed for level 778.
    write("level778/x-3y2.txt", "");
    write("level778/x4y-1.txt", "");
    write("level778/x5y7.txt", "");
    auto& s = g();
    s.l = 778;
    s.old_level_X = 1;
    game::level_start(s);
    // Each file moves the first extent whose test holds.
    EXPECT_EQ(s.level_x_min, -3);
    EXPECT_EQ(s.level_y_min, -1);
    EXPECT_EQ(s.level_x_max, 5);
    EXPECT_EQ(s.level_y_max, 0);
    // level_x is taken from old_level_X and does not come from the probed files.
    EXPECT_EQ(s.level_x, 1);
}

TEST_F(ScreensTest, AStartPointFileWithMissingLinesReadsZeros)
{
    // Only two of the four lines are present, and oldX and oldY start at 9, so the zeros they read
    // can only come from the missing lines.
    write("level20/startpoint.txt", "5\n-2\n");
    auto& s = g();
    s.l = 20;
    s.oldX = 9;
    s.oldY = 9;
    game::start_point(s);
    EXPECT_EQ(s.old_level_X, 5);
    EXPECT_EQ(s.old_level_Y, -2);
    EXPECT_EQ(s.oldX, 0);
    EXPECT_EQ(s.oldY, 0);
}

// A start point file that is empty, cut short, garbled or a folder is taken as the rules take it,
// and the window names the file and what is wrong with it.
TEST_F(ScreensTest, ABadStartPointFileIsTold)
{
    auto& s = g();
    s.l = 20;
    const struct Case {
        const char* what;
        std::string text; // "/" makes a folder
        std::string notice;
    } cases[] = {
        { "whole", lines({ 1, 2, 3, 4 }), "" },
        { "empty", "", "level20/startpoint.txt is empty" },
        { "cut short", "5\n-2\n", "level20/startpoint.txt is cut short: 2 of its 4 lines" },
        { "garbled", "5\nabc\n7\n8\n", "level20/startpoint.txt is garbled: line 2 is no number" },
        { "a folder", "/", "level20/startpoint.txt not read: a folder stands in its place" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first removes the folder, so a file or folder from the case before cannot
        // remain in place.
        std::filesystem::remove_all(dir().path() / "level20");
        if (c.text == "/")
            std::filesystem::create_directories(dir().path() / "level20/startpoint.txt");
        else
            write("level20/startpoint.txt", c.text);
        // The notice is cleared before each case, so an empty notice means the file was read
        // whole.
        s.notice.clear();
        // Anything written to stderr is captured and dropped; only the notice is checked.
        testing::internal::CaptureStderr();
        game::start_point(s);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.notice, c.notice);
    }
}

TEST_F(ScreensTest, AnEpisodeFromTheTitleReachesPlayInItsLevelAndRoom)
{
    // Level 8's start point puts the player in room 2,5 at 192,108.
    write("level8/startpoint.txt", lines({ 2, 5, 192, 108 }));
    auto& s = g();
    // The title's second item: "Episode Vornell".
    press(1, keys::Down);
    // Space on frame 2 picks the item that Down on frame 1 selected.
    press(2, keys::Space);
    game::Screen next = game::Screen::Title;
    run([&] { next = game::title_screen(g()); });
    ASSERT_EQ(next, game::Screen::Loading);
    run([&] { next = game::loading_screen(g()); });
    ASSERT_EQ(next, game::Screen::Play);
    // A few frames of real play.
    run_frames([&] { game::play(g()); }, 3);
    EXPECT_EQ(s.l, 8);
    EXPECT_EQ(s.level_x, 2);
    EXPECT_EQ(s.level_y, 5);
    EXPECT_EQ(s.old_level_X, 2);
    EXPECT_EQ(s.oldX, 192);
    EXPECT_EQ(s.chip, 0);
    // Three frames of play leave ttime at 3 and chip at 0.
    EXPECT_EQ(s.ttime, 3);
}
