// F2 in play saves the respawn point, the level and the chips with a copy of the chip
// room-state files; F3 on the title brings them back and starts the game there.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "game/rooms/room_state.h"
#include "game/rooms/state_folder.h"
#include "game/shell/saved_game.h"
#include "platform/platform.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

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
    // A room file for the respawn room a save names (a saved game is restored only into a room
    // the game has).
    void room(int level, int x, int y)
    {
        write("level" + std::to_string(level) + "/x" + std::to_string(x) + "y" + std::to_string(y) + ".txt",
            std::string(832 * 3, '\n'));
    }
    // The chip files of every room of the range, each with one chip taken (cell 1 + its number).
    void every_room_with_chips(const char* folder)
    {
        for (int x = 0; x <= 35; ++x)
            for (int y = 0; y <= 25; ++y)
                write(std::string(folder) + "/x" + std::to_string(x) + "y" + std::to_string(y) + ".txt",
                    chips(1 + (x * 26 + y) % 104));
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
    room(9, 3, 4);
    ASSERT_FALSE(exists("save"));

    press(1, keys::F2);
    play(3);
    EXPECT_EQ(read("save/qv.txt"), lines({ 3, 4, 240, 156, 9, 2 }));
    EXPECT_EQ(read("level_zatichki_save/x0y0.txt"), chips(7));
    EXPECT_EQ(read("level_zatichki_save/x35y25.txt"), chips(104));
    EXPECT_FALSE(exists("level_zatichki_save/x36y0.txt"));
    EXPECT_EQ(s.save2, 0) << "the current room's state was written";
    EXPECT_EQ(s.load_f3_go, 0);

    // The game goes on: another level, other chips, the chip file changed (replaced whole, as
    // the programs write every file).
    s.old_level_X = 0;
    s.l = 3;
    s.chip = 0;
    ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x0y0.txt", chips(50), pl::Sync::None));
    ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x1y1.txt", chips(9), pl::Sync::None)); // a room the save knows nothing of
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
    EXPECT_NE(err.find("Game not saved"), std::string::npos) << err;
    EXPECT_EQ(g().notice.rfind("Game not saved: ", 0), 0u) << g().notice;
    EXPECT_EQ(read("level_zatichki_save/x0y0.txt"), chips(5));
    EXPECT_EQ(read("save"), "not a folder");
    EXPECT_EQ(g().save_key, 0) << "no \"saved\" flash beside the failure";
    EXPECT_TRUE(dir().temporaries().empty());
}

// A disk that fills up during F2 leaves the previous saved game whole (its save file and every
// copy), and the player is told in the window; with room enough the same save is made whole.
// Where the file system gives files second names the copy takes no room, so only the save file
// can find the disk full; elsewhere the copy can fill it half way: the copy of the rooms that
// changed, or a whole new copy once most rooms changed.
TEST_F(SavedGameTest, ASaveOnAFullDiskKeepsThePreviousSaveWhole)
{
    auto& s = g();
    write("save/qv.txt", lines({ 1, 2, 3, 4, 5, 6 }));
    every_room_with_chips("level_zatichki_save");
    write("level_zatichki_save/x36y0.txt", chips(9)); // not the game's, but the save folder's
    every_room_with_chips("level_zatichki2");
    write("level_zatichki2/x0y0.txt", chips(77));
    s.l = 9;
    s.chip = 3;
    s.level_x = 40; // the hero stands outside the range: his room's state is not in the copy
    const auto before = dir().files();
    const struct Case {
        bool plain;
        long long room;
        int changed; // rooms whose chips differ from the copy's
    } cases[] = { { false, 0, 1 }, { true, 0, 1 }, { true, 15000, 100 }, { true, 150000, 600 } };
    for (const auto& [plain, room, changed] : cases) {
        SCOPED_TRACE("room on the disk for " + std::to_string(room) + " bytes" + (plain ? ", no second names" : "")
            + ", " + std::to_string(changed) + " rooms changed");
        for (int i = 1; i < changed; ++i)
            write("level_zatichki2/x" + std::to_string(i / 26) + "y" + std::to_string(i % 26) + ".txt", chips(77));
        pl::test::PlainFileSystem(plain);
        pl::test::DiskRoom(room);
        testing::internal::CaptureStderr();
        game::save_game(s);
        testing::internal::GetCapturedStderr();
        pl::test::DiskRoom(-1);
        pl::test::PlainFileSystem(false);
        EXPECT_EQ(s.notice, "Game not saved: the disk is full; the previous save is kept");
        EXPECT_EQ(s.save_key, 0) << "no \"saved\" flash beside the failure";
        const auto after = dir().files();
        EXPECT_EQ(after.at("save/qv.txt"), lines({ 1, 2, 3, 4, 5, 6 }));
        for (const auto& [name, text] : before)
            if (name.rfind("level_zatichki_save/", 0) == 0) {
                EXPECT_EQ(after.count(name) ? after.at(name) : "(gone)", text) << name;
            }
        EXPECT_TRUE(dir().temporaries().empty());
    }
    s.notice.clear();
    game::save_game(s);
    EXPECT_EQ(s.notice, "");
    EXPECT_EQ(s.save_key, 1);
    EXPECT_EQ(read("save/qv.txt"), lines({ 0, 0, 0, 0, 9, 3 }));
    EXPECT_EQ(read("level_zatichki_save/x0y0.txt"), chips(77));
    EXPECT_EQ(read("level_zatichki_save/x35y25.txt"), chips(1 + (35 * 26 + 25) % 104));
    EXPECT_FALSE(exists("level_zatichki_save/x36y0.txt"));
    EXPECT_TRUE(dir().temporaries().empty());
}

// On a file system without files made nameless, second names or name exchanges (a memory card,
// a shared drive, many FUSE mounts) every save is made, again and again, and F3 brings back the
// last one.
TEST_F(SavedGameTest, SavesAreMadeOnAPlainFileSystemAgainAndAgain)
{
    auto& s = g();
    room(9, 3, 4);
    s.l = 9;
    s.old_level_X = 3;
    s.old_level_Y = 4;
    s.level_x = 40; // the hero stands outside the range: his room's state is not in the copy
    pl::test::PlainFileSystem(true);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("save " + std::to_string(n));
        s.chip = n;
        ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x0y0.txt", chips(n), pl::Sync::None));
        game::save_game(s);
        EXPECT_EQ(s.notice, "");
        EXPECT_EQ(s.save_key, 1);
        EXPECT_EQ(read("save/qv.txt"), lines({ 3, 4, 0, 0, 9, n }));
        EXPECT_EQ(read("level_zatichki_save/x0y0.txt"), chips(n));
    }
    ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x0y0.txt", chips(50), pl::Sync::None));
    ASSERT_TRUE(game::restore_saved_game(s));
    pl::test::PlainFileSystem(false);
    EXPECT_EQ(read("level_zatichki2/x0y0.txt"), chips(3));
    EXPECT_EQ(s.chip, 3);
    EXPECT_EQ(s.notice, "");
    EXPECT_EQ(dir().files().count("save/qv_next.txt"), 0u);
    EXPECT_TRUE(dir().temporaries().empty());
}

// F3 takes only the save copy's own files: a link in the copy is not followed out of it (a system
// file is never copied into the room states), a folder is not taken; the room reads as one the
// save has no copy of, and the window names each.
TEST_F(SavedGameTest, F3TakesOnlyTheSaveCopysOwnFiles)
{
    auto& s = g();
    write("save/qv.txt", lines({ 3, 4, 240, 156, 9, 2 }));
    room(9, 3, 4);
    write("outside.txt", chips(5));
    write("level_zatichki_save/x0y0.txt", chips(7));
    std::filesystem::create_directories(dir().path() / "level_zatichki_save");
    std::filesystem::create_symlink("../outside.txt", dir().path() / "level_zatichki_save/x1y0.txt");
    std::filesystem::create_directories(dir().path() / "level_zatichki_save/x2y0.txt");
    write("level_zatichki2/x1y0.txt", chips(9));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game::restore_saved_game(s));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read("level_zatichki2/x0y0.txt"), chips(7));
    EXPECT_EQ(read("level_zatichki2/x1y0.txt"), chips(0)) << "not the linked file";
    EXPECT_EQ(read("level_zatichki2/x2y0.txt"), chips(0));
    std::vector<std::string> told;
    for (const auto& t : s.notices)
        told.push_back(t.words);
    EXPECT_EQ(told, (std::vector<std::string> { "level_zatichki_save/x1y0.txt not restored: it is not a regular file",
                        "level_zatichki_save/x2y0.txt not restored: it is not a regular file" }));
}

// Under a low limit of open files (ulimit -n 64) F3 restores, and F2 copies, every room.
TEST_F(SavedGameTest, SavesAndRestoresCopyEveryRoomUnderALowFileLimit)
{
    auto& s = g();
    write("save/qv.txt", lines({ 3, 4, 240, 156, 9, 2 }));
    room(9, 3, 4);
    every_room_with_chips("level_zatichki_save");
    struct rlimit was;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    struct rlimit low = was;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    testing::internal::CaptureStderr();
    const bool restored = game::restore_saved_game(s);
    ::remove((dir().path() / "save/qv.txt").c_str());
    s.level_x = 40; // the hero stands outside the range: his room's state is not in the copy
    game::save_game(s);
    const std::string err = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_NOFILE, &was);
    ASSERT_TRUE(restored);
    EXPECT_EQ(err, "");
    EXPECT_EQ(s.notice, "");
    for (int x = 0; x <= 35; ++x)
        for (int y = 0; y <= 25; ++y) {
            const std::string name = "x" + std::to_string(x) + "y" + std::to_string(y) + ".txt";
            ASSERT_EQ(read("level_zatichki2/" + name), chips(1 + (x * 26 + y) % 104)) << name;
            ASSERT_EQ(read("level_zatichki_save/" + name), chips(1 + (x * 26 + y) % 104)) << name;
        }
    EXPECT_EQ(read("save/qv.txt"), lines({ 3, 4, 240, 156, 9, 2 }));
}

// F2 copies only the rooms that changed since the last save or restore, and F3 only those that
// differ from the copy; whatever changed a chip file, and however little time went by, the save
// holds the chip files as they are, and the restore brings the copy back whole.
TEST_F(SavedGameTest, SavesAndRestoresFindEveryChipFileChangedSinceTheLast)
{
    auto& s = g();
    room(9, 3, 4);
    s.l = 9;
    s.old_level_X = 3;
    s.old_level_Y = 4;
    s.level_x = 40; // the hero stands outside the range: his room's state is not in the copy
    every_room_with_chips("level_zatichki2");
    const std::string chip = "level_zatichki2/x2y3.txt", copy = "level_zatichki_save/x2y3.txt";
    // Ways a chip file changes, each keeping its size. (Where files have second names the copy
    // is a second name of the chip file: a file written into in place changes both.)
    const struct Change {
        const char* what;
        bool plain_only;
        void (*change)(const std::string& path, const std::string& text);
    } changes[] = {
        { "replaced whole, as the game writes", false, [](const std::string& path, const std::string& text) {
             ASSERT_TRUE(pl::WriteFileAtomic(path, text, pl::Sync::None)); } },
        { "written in place by another program", true, [](const std::string& path, const std::string& text) {
             const int fd = ::open(path.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
             ::close(fd); } },
    };
    for (bool plain : { false, true }) {
        pl::test::PlainFileSystem(plain);
        game::save_game(s);
        ASSERT_EQ(s.notice, "");
        int cell = 30;
        for (const Change& c : changes) {
            if (c.plain_only && !plain)
                continue;
            SCOPED_TRACE(std::string(c.what) + (plain ? ", no second names" : ""));
            c.change(chip, chips(++cell));
            game::save_game(s);
            EXPECT_EQ(read(copy), chips(cell)) << "saved";
            c.change(chip, chips(++cell));
            ASSERT_TRUE(game::restore_saved_game(s));
            EXPECT_EQ(read(chip), chips(cell - 1)) << "restored";
            // A restore right after a restore, the file changed again in between.
            c.change(chip, chips(++cell));
            ASSERT_TRUE(game::restore_saved_game(s));
            EXPECT_EQ(read(chip), chips(cell - 2)) << "restored again";
        }
        // A room whose chip file is gone is not in the next save.
        std::filesystem::remove(chip);
        game::save_game(s);
        EXPECT_FALSE(exists(copy));
        EXPECT_EQ(read("level_zatichki_save/x2y4.txt"), chips(1 + (2 * 26 + 4) % 104));
        ASSERT_TRUE(game::restore_saved_game(s));
        EXPECT_EQ(read(chip), chips(0)) << "a room without a copy: no chips taken";
        write(chip, chips(1 + (2 * 26 + 3) % 104));
        pl::test::PlainFileSystem(false);
    }
    EXPECT_TRUE(dir().temporaries().empty());
}

// What F2 and F3 write reaches the disk before they are done: every copy with its folder, and
// the save file with its folder.
TEST_F(SavedGameTest, SavesAndRestoresWaitForTheDisk)
{
    auto& s = g();
    write("level_zatichki2/x0y0.txt", chips(7));
    write("level_zatichki_save/x0y0.txt", chips(1));
    room(0, 0, 0);
    pl::test::RecordSyncs(true);
    game::save_game(s);
    const std::vector<std::string> saved = pl::test::Syncs();
    auto has = [](const std::vector<std::string>& v, const std::string& what) {
        return std::find(v.begin(), v.end(), what) != v.end();
    };
    const auto copy_synced = std::find(saved.begin(), saved.end(), "files level_zatichki_save.part");
    const auto made = std::find(saved.begin(), saved.end(), "file save/qv_next.txt");
    EXPECT_LT(copy_synced, made) << "the copy is on the disk before the save stands: " << testing::PrintToString(saved);
    EXPECT_TRUE(has(saved, "files level_zatichki_save")) << "the changed rooms put into the copy";
    EXPECT_TRUE(has(saved, "file save/qv.txt")) << testing::PrintToString(saved);
    EXPECT_TRUE(has(saved, "folder save"));

    // A whole new copy, where there was none.
    std::filesystem::remove_all("level_zatichki_save");
    game::save_game(s);
    const std::vector<std::string> whole = pl::test::Syncs();
    EXPECT_LT(std::find(whole.begin(), whole.end(), "files level_zatichki_save.new"),
        std::find(whole.begin(), whole.end(), "file save/qv_next.txt"))
        << testing::PrintToString(whole);
    EXPECT_TRUE(has(whole, "folder .")) << "the copy's new name";

    ASSERT_TRUE(game::restore_saved_game(s));
    const std::vector<std::string> restored = pl::test::Syncs();
    EXPECT_TRUE(has(restored, "files level_zatichki2")) << testing::PrintToString(restored);
    EXPECT_TRUE(has(restored, "folder level_zatichki2"));
    pl::test::RecordSyncs(false);
}

// A save file that names no room the game has is refused on the title, with a message, and
// nothing of the game changes; the title goes on.
TEST_F(SavedGameTest, ASaveNamingNoRoomOfTheGameIsRefused)
{
    auto& s = g();
    room(9, 3, 4);
    write("level_zatichki2/x0y0.txt", chips(7));
    write("level_zatichki_save/x0y0.txt", chips(1));
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        { "nonsense", "abc\r\nxyz\r\n?\r\n" },
        { "binary", std::string("\x7f\x45\x4c\x46\0\0\x02\x01\xff\xfe", 10) },
        { "level -5", lines({ 3, 4, 240, 156, -5, 2 }) },
        { "level 99", lines({ 3, 4, 240, 156, 99, 2 }) },
        { "values at their largest",
            "2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n" },
        { "a room the level lacks", lines({ 30, 30, 240, 156, 9, 2 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("save/qv.txt", c.text);
        s.l = 4;
        s.chip = 1;
        s.notice.clear();
        game::Screen next = game::Screen::Title;
        testing::internal::CaptureStderr();
        press(2, keys::F3);
        run_frames([&] { next = game::title_screen(g()); }, 5);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(next, game::Screen::Title) << "the title screen goes on";
        EXPECT_EQ(s.l, 4);
        EXPECT_EQ(s.chip, 1);
        EXPECT_EQ(s.go, 0);
        EXPECT_EQ(s.notice.rfind("Saved game not restored", 0), 0u) << s.notice;
        EXPECT_EQ(read("level_zatichki2/x0y0.txt"), chips(7));
    }
}

TEST_F(SavedGameTest, TheFirstFrameAfterF3KeepsTheRestoredChipsOfTheRespawnRoom)
{
    auto& s = g();
    write("save/qv.txt", lines({ 3, 4, 240, 156, 9, 2 }));
    room(9, 3, 4);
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

// A restore zeroes the rooms the save has no copy of as the chip resets do, trusting what the
// game already knows to hold zeros: what changed since, by the game or behind its back, is
// still found, and the save copy's files are found whatever their letter case.
TEST_F(SavedGameTest, RestoresAfterOneAnotherFindEveryChangedFile)
{
    auto& s = g();
    write("save/qv.txt", lines({ 3, 4, 240, 156, 9, 2 }));
    room(9, 3, 4);
    // Every file the resets look at stands well before this clock, so their stamps are trusted.
    roomstate::set_clock([] { return int64_t { 4'000'000'000'000'000'000 }; });
    ASSERT_TRUE(game::restore_saved_game(s)); // no save copy: every room holds no chips
    EXPECT_EQ(read("level_zatichki2/x2y3.txt"), chips(0));

    write("level_zatichki2/x1y1.txt", chips(9)); // another program's write
    write("level_zatichki_save/X2Y3.TXT", chips(5));
    ASSERT_TRUE(game::restore_saved_game(s));
    EXPECT_EQ(read("level_zatichki2/x1y1.txt"), chips(0));
    EXPECT_EQ(read("level_zatichki2/x2y3.txt"), chips(5));

    ::remove((dir().path() / "level_zatichki_save/X2Y3.TXT").c_str());
    ASSERT_TRUE(game::restore_saved_game(s));
    roomstate::set_clock(nullptr);
    EXPECT_EQ(read("level_zatichki2/x2y3.txt"), chips(0));
    EXPECT_EQ(s.notice, "");
}

// A room whose chip file is known to hold zeros (a chip reset found it or made it so, and
// nothing changed it since) needs no file in the save copy: F2 leaves it out, and F3 zeroes every
// room the copy has none for, whatever its chip file holds by then. A chip file changed since
// the reset, by the game or behind its back, is saved as it is; a copy with a file for every
// room, as older saves are, is restored as it stands.
TEST_F(SavedGameTest, RoomsKnownToHoldNoChipsAreLeftOutOfTheCopyAndZeroedByF3)
{
    auto& s = g();
    room(9, 3, 4);
    s.l = 9;
    s.old_level_X = 3;
    s.old_level_Y = 4;
    // Every file stands well before this clock, so the stamps of the reset are trusted.
    struct Clock {
        Clock() { roomstate::set_clock([] { return int64_t { 4'000'000'000'000'000'000 }; }); }
        ~Clock() { roomstate::set_clock(nullptr); }
    } clock;
    const std::string chip_folder = "level_zatichki2/", copy_folder = "level_zatichki_save/";
    auto name = [](int x, int y) { return "x" + std::to_string(x) + "y" + std::to_string(y) + ".txt"; };
    auto copy_files = [&] {
        std::map<std::string, std::string> copy;
        for (const auto& [path, text] : dir().files())
            if (path.rfind(copy_folder, 0) == 0)
                copy[path.substr(copy_folder.size())] = text;
        return copy;
    };
    // The chip files after F3: the copy's where it has one, zeros elsewhere.
    auto expect_restored = [&](const std::map<std::string, std::string>& copy) {
        for (int x = 0; x <= 35; ++x)
            for (int y = 0; y <= 25; ++y) {
                const auto c = copy.find(name(x, y));
                ASSERT_EQ(read(chip_folder + name(x, y)), c == copy.end() ? chips(0) : c->second) << name(x, y);
            }
    };

    every_room_with_chips("level_zatichki2"); // a game left before
    s.zatichka_2 = 1;
    game::room_state_resets(s); // the new game's chip reset
    // Chips taken in a room by the game, and chip files changed behind its back since the reset.
    s.level_x = 1;
    s.level_y = 2;
    s.cells[5].zatichka2 = 1;
    game::room_state_writer(s);
    s.level_x = 40; // the hero stands outside the range: his room's state is not in the copy
    ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x2y0.txt", chips(8), pl::Sync::None));
    {
        const int fd = ::open((dir().path() / "level_zatichki2/x3y0.txt").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string in_place = chips(9);
        ASSERT_EQ(::pwrite(fd, in_place.data(), in_place.size(), 0), static_cast<ssize_t>(in_place.size()));
        ::close(fd);
    }
    std::filesystem::remove(dir().path() / "level_zatichki2/x4y0.txt");
    const std::map<std::string, std::string> saved
        = { { name(1, 2), chips(5) }, { name(2, 0), chips(8) }, { name(3, 0), chips(9) } };
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("save " + std::to_string(n));
        game::save_game(s);
        ASSERT_EQ(s.notice, "");
        EXPECT_EQ(copy_files(), saved);
    }

    // A room left out of the copy and a saved one, changed after the save: F3 gives back the save.
    ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x7y7.txt", chips(4), pl::Sync::None));
    ASSERT_TRUE(pl::WriteFileAtomic("level_zatichki2\\x2y0.txt", chips(50), pl::Sync::None));
    ASSERT_TRUE(game::restore_saved_game(s));
    EXPECT_EQ(s.notice, "");
    expect_restored(saved);

    // A copy with a file for every room, most of them zeros, over chip files that all differ.
    std::map<std::string, std::string> older;
    std::filesystem::remove_all(dir().path() / copy_folder); // (its files may be second names of chip files)
    for (int x = 0; x <= 35; ++x)
        for (int y = 0; y <= 25; ++y) {
            older[name(x, y)] = x == 6 && y == 1 ? chips(6) : chips(0);
            write(copy_folder + name(x, y), older[name(x, y)]);
        }
    every_room_with_chips("level_zatichki2");
    ASSERT_TRUE(game::restore_saved_game(s));
    EXPECT_EQ(s.notice, "");
    expect_restored(older);
    EXPECT_TRUE(dir().temporaries().empty());
}

// A game killed during F2 or F3 leaves the save, its copy and the chip files as they were, whole.
TEST_F(SavedGameTest, KilledSavesAndRestoresLeaveEveryFileWhole)
{
    auto& s = g();
    write("save/qv.txt", lines({ 1, 2, 3, 4, 5, 6 }));
    room(5, 1, 2);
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
