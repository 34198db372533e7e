// F2 in play saves the respawn point, the level and the chips with a copy of the chip
// room-state files; F3 on the title brings them back and starts the game there.
#include "shell_fixture.h"

#include "game/shell/keys.h"
#include "game/shell/saved_game.h"
#include "platform/platform.h"

#include <filesystem>

using namespace shell_test;
namespace keys = game::keys;

namespace {
class SavedGameTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
        g().zatichka = 0;
        g().Load = 0;
    }
    void play(int frames)
    {
        run_frames([&] { game::play(g(), step_log().steps()); }, frames);
    }
    static std::string chips(int cell)
    {
        std::string text;
        for (int k = 1; k <= 104; ++k)
            text += (k == cell ? "1" : "0") + std::string("\r\n");
        return text;
    }
};
}

TEST_F(SavedGameTest, F2ThenF3RestoresTheRespawnPointLevelAndChips)
{
    auto& s = g();
    s.old_level_X = 3;
    s.old_level_Y = 4;
    s.oldX = 240;
    s.oldY = 156;
    s.l = 9;
    s.chip = 2;
    s.level_x = 5; // the hero stands elsewhere: the save keeps the respawn point
    write("level_zatichki2/x0y0.txt", chips(7));
    write("level_zatichki2/x35y25.txt", chips(104));
    write("level_zatichki2/x36y0.txt", chips(1)); // outside the range: not copied
    ASSERT_FALSE(exists("save"));

    press(1, keys::F2);
    play(3);
    EXPECT_EQ(read("save/qv.txt"), lines({ 3, 4, 240, 156, 9, 2 }));
    EXPECT_EQ(read("level_zatichki_save/x0y0.txt"), chips(7));
    EXPECT_EQ(read("level_zatichki_save/x35y25.txt"), chips(104));
    EXPECT_FALSE(exists("level_zatichki_save/x36y0.txt"));
    EXPECT_EQ(s.save2, 0) << "the current room's state was written";
    EXPECT_EQ(s.load_f3_go, 0);

    // The game goes on: another level, other chips, the chip file changed.
    s.old_level_X = 0;
    s.l = 3;
    s.chip = 0;
    write("level_zatichki2/x0y0.txt", chips(50));
    write("level_zatichki2/x1y1.txt", chips(9)); // a room the save knows nothing of
    s.zatichka_2 = 1; // a chip reset still pending must not undo the restore

    // Back on the title, F3.
    s.sound = 1;
    game::Screen next = game::Screen::Title;
    press(2, keys::F3);
    run_frames([&] { next = game::title_screen(g()); }, 5);
    ASSERT_EQ(next, game::Screen::Loading);
    EXPECT_EQ(s.old_level_X, 3);
    EXPECT_EQ(s.old_level_Y, 4);
    EXPECT_EQ(s.oldX, 240);
    EXPECT_EQ(s.oldY, 156);
    EXPECT_EQ(s.l, 9);
    EXPECT_EQ(s.chip, 2);
    EXPECT_EQ(s.go, 1);
    EXPECT_EQ(s.zatichka, 1) << "the other two families start afresh";
    EXPECT_EQ(s.zatichka_2, 0);
    EXPECT_FALSE(pl::ChannelPlaying(s.channel2)) << "the title music stops";
    EXPECT_EQ(read("level_zatichki2/x0y0.txt"), chips(7));
    EXPECT_EQ(read("level_zatichki2/x1y1.txt"), chips(0)) << "no chips taken where the save has no copy";

    // The loading screen's level start puts the current room at the restored respawn point.
    game::Screen after = game::Screen::Title;
    run([&] { after = game::loading_screen(g()); });
    EXPECT_EQ(after, game::Screen::Play);
    EXPECT_EQ(s.level_x, 3);
    EXPECT_EQ(s.level_y, 4);
    EXPECT_EQ(s.xkr, 240);
    EXPECT_EQ(s.ykr, 156);
}

TEST_F(SavedGameTest, ASaveCopyOfARoomWithoutChipFileIsDropped)
{
    write("level_zatichki_save/x2y2.txt", chips(3)); // left by an older save
    write("level_zatichki2/x0y0.txt", chips(1));
    game::save_game(g());
    EXPECT_FALSE(exists("level_zatichki_save/x2y2.txt"));
    EXPECT_TRUE(exists("level_zatichki_save/x0y0.txt"));
}

TEST_F(SavedGameTest, ASaveThatCannotBeWrittenKeepsTheOldSaveAndSaysSo)
{
    write("level_zatichki_save/x0y0.txt", chips(5)); // the old save's copy
    write("level_zatichki2/x0y0.txt", chips(6));
    write("save", "not a folder");
    testing::internal::CaptureStderr();
    game::save_game(g());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("save\\qv.txt"), std::string::npos) << err;
    EXPECT_EQ(read("level_zatichki_save/x0y0.txt"), chips(5));
    EXPECT_EQ(g().save_key, 1) << "the flash still runs";
}

TEST_F(SavedGameTest, TheFirstFrameAfterF3KeepsTheRestoredChipsOfTheRespawnRoom)
{
    auto& s = g();
    write("save/qv.txt", lines({ 3, 4, 240, 156, 9, 2 }));
    write("level_zatichki_save/x3y4.txt", chips(7));
    write("level_zatichki/x3y4.txt", chips(9)); // a block shot away in the game left
    // The game was left through the quit prompt in the frame that asked for the state of the
    // room the hero died in to be written; its cells are still in memory.
    s.save2 = 1;
    s.cells[20].zatichka2 = 1;

    ASSERT_TRUE(game::restore_saved_game(s));
    game::level_start(s);
    game::room_step_after_capture(s); // the room step of the first frame of play

    EXPECT_EQ(read("level_zatichki2/x3y4.txt"), chips(7)) << "the chips the save holds";
    EXPECT_EQ(read("level_zatichki/x3y4.txt"), chips(0)) << "nothing of the game left";
}

// A game killed during F2 or F3 leaves the save, its copy and the chip files as they were, whole.
TEST_F(SavedGameTest, KilledSavesAndRestoresLeaveEveryFileWhole)
{
    auto& s = g();
    write("save/qv.txt", lines({ 1, 2, 3, 4, 5, 6 }));
    write("level_zatichki2/x0y0.txt", chips(7));
    write("level_zatichki2/x5y5.txt", chips(8));
    write("level_zatichki_save/x0y0.txt", chips(9));
    write("level_zatichki_save/x1y0.txt", chips(10));
    const auto before = dir().files();

    pl::test::AbandonWrites(true);
    testing::internal::CaptureStderr();
    game::save_game(s);
    ASSERT_TRUE(game::restore_saved_game(s));
    testing::internal::GetCapturedStderr();
    pl::test::AbandonWrites(false);
    EXPECT_EQ(testing_support::changedFiles(before, dir().files()), std::vector<std::string> {});
    EXPECT_FALSE(dir().temporaries().empty());

    ASSERT_TRUE(game::restore_saved_game(s));
    EXPECT_EQ(read("level_zatichki2/x0y0.txt"), chips(9));
    EXPECT_EQ(read("level_zatichki2/x1y0.txt"), chips(10));
    EXPECT_EQ(read("level_zatichki2/x5y5.txt"), chips(0));
    game::save_game(s); // writes into the save's folders again: their leftovers go
    EXPECT_TRUE(dir().temporaries().empty());
}
