// The room-state files: written on leaving a room under its own name, read back on entering
// it again, and reset over X 0..35, Y 0..25.
#include "rooms_fixture.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>

namespace rooms_test {
namespace {

    class RoomState : public RoomsTest {
    protected:
        void SetUp() override
        {
            g.l = 2;
            g.level_x = 3;
            g.level_y = 4;
            write_room(2, 3, 4, [](int k, rooms::Cell& c) { c.f = 3; });
            write_room(2, 4, 4, [](int k, rooms::Cell& c) { c.f = 4; });
            g.Load = 1;
            g.new_xy = 1;
            frame();
            ASSERT_EQ(g.cells[1].f, 3);
            g.xpos = 300;
            g.ypos = 200;
        }
        // What the hero does in the room: an item taken, a chip taken, an object removed.
        void play_in_room()
        {
            g.cells[12].zatichka = 1;
            g.cells[13].zatichka2 = 1;
            g.cells[14].zatichka3 = 1;
            g.cells[15].zatichka3 = -1;
        }
        void leave_right()
        {
            g.xpos = 600;
            while (frame()) { }
        }
        void leave_left()
        {
            g.xpos = -20;
            while (frame()) { }
        }
    };

    TEST_F(RoomState, LeavingAndReenteringRestoresTheRoom)
    {
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(mode == 0 ? "no transition" : mode == 1 ? "slide" : "dissolve");
            g.scroll = mode == 1;
            g.alpha2 = mode == 2;
            play_in_room();
            leave_right();
            // Finish any slide so the frames are plain again.
            for (int i = 0; i < 30; ++i)
                frame();
            ASSERT_EQ(g.level_x, 4);
            EXPECT_EQ(g.cells[1].f, 4);
            EXPECT_EQ(g.cells[12].zatichka, 0); // room (4, 4) has no state yet
            EXPECT_EQ(g.cells[15].zatichka3, 0);
            leave_left();
            for (int i = 0; i < 30; ++i)
                frame();
            ASSERT_EQ(g.level_x, 3);
            EXPECT_EQ(g.cells[1].f, 3);
            EXPECT_EQ(g.cells[12].zatichka, 1);
            EXPECT_EQ(g.cells[13].zatichka2, 1);
            EXPECT_EQ(g.cells[14].zatichka3, 1);
            EXPECT_EQ(g.cells[15].zatichka3, -1);
            // Room (4, 4) was written with its own (empty) state, not with room (3, 4)'s.
            EXPECT_EQ(state_text(game::kStateFolder1, 4, 4), zero_state());
            EXPECT_EQ(state_text(game::kStateFolder3, 4, 4), zero_state());
        }
    }

    TEST_F(RoomState, WrittenUnderTheRoomLeftWhenATransitionRuns)
    {
        g.scroll = 1;
        play_in_room();
        g.xpos = 600;
        EXPECT_TRUE(frame()); // the capture frame: nothing written yet
        EXPECT_FALSE(state_exists(game::kStateFolder1, 3, 4));
        EXPECT_EQ(g.level_x, 3);
        EXPECT_FALSE(frame()); // next frame: written, then the room changes
        EXPECT_EQ(g.level_x, 4);
        std::string expected;
        for (int k = 1; k <= rooms::kCells; ++k)
            expected += (k == 12 ? "1" : "0") + std::string("\r\n");
        EXPECT_EQ(state_text(game::kStateFolder1, 3, 4), expected);
        EXPECT_FALSE(state_exists(game::kStateFolder1, 4, 4));
    }

    TEST_F(RoomState, WriterCreatesMissingFoldersAndWritesAnyRoom)
    {
        g.level_x = -1;
        g.level_y = 40;
        g.cells[104].zatichka2 = 1;
        g.save2 = 1;
        game::write_room_state(g);
        EXPECT_EQ(g.save2, 0);
        EXPECT_TRUE(state_exists(game::kStateFolder1, -1, 40));
        EXPECT_TRUE(state_exists(game::kStateFolder3, -1, 40));
        EXPECT_EQ(state_text(game::kStateFolder2, -1, 40).substr(103 * 3), "1\r\n");
        // Without save2 the writer does nothing.
        g.level_x = 7;
        game::write_room_state(g);
        EXPECT_FALSE(state_exists(game::kStateFolder1, 7, 40));
    }

    TEST_F(RoomState, WriterReportsAFailureWithoutCrashing)
    {
        // A file where the folder should be: the folder cannot be made, the write fails.
        std::filesystem::remove_all(dir.path() / game::kStateFolder1);
        dir.write(game::kStateFolder1, "not a folder");
        g.save2 = 1;
        testing::internal::CaptureStderr();
        game::write_room_state(g);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("level_zatichki/x3y4.txt"), std::string::npos) << err;
        EXPECT_EQ(g.save2, 0);
        EXPECT_TRUE(state_exists(game::kStateFolder2, 3, 4)); // the other families are still written
        // The player is told in the window, in words, and play goes on.
        EXPECT_EQ(g.notice, "Room state not kept (level_zatichki/x3y4.txt): its folder is missing");
        EXPECT_GT(g.notice_time, 0);
        frame();
        EXPECT_EQ(g.notice, "Room state not kept (level_zatichki/x3y4.txt): its folder is missing");
    }

    // A room-state file made read-only is neither replaced by the writer nor by a reset; each
    // failure is told in the window, and the file keeps its bytes.
    TEST_F(RoomState, AReadOnlyRoomStateFileIsKeptAndTheFailureTold)
    {
        auto ones = [](int) { return 1; };
        write_state(game::kStateFolder3, 3, 4, ones);
        const std::string kept = state_text(game::kStateFolder3, 3, 4);
        const auto path = dir.path() / game::kStateFolder3 / "x3y4.txt";
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        g.save2 = 1;
        testing::internal::CaptureStderr();
        game::write_room_state(g);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.notice, "Room state not kept (level_zatichki3/x3y4.txt): the file is read-only");
        EXPECT_EQ(state_text(game::kStateFolder3, 3, 4), kept);
        EXPECT_TRUE(state_exists(game::kStateFolder1, 3, 4));

        g.notice.clear();
        g.zatichka = 1;
        testing::internal::CaptureStderr();
        frame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot reset the room-state file level_zatichki3/x3y4.txt: "), std::string::npos) << err;
        EXPECT_EQ(g.notice, "Room states not reset: 1 files could not be written");
        EXPECT_EQ(state_text(game::kStateFolder3, 3, 4), kept);
        EXPECT_EQ(state_text(game::kStateFolder1, 3, 4), zero_state());
    }

    // Under a low limit of open files (ulimit -n 64) a new game's resets still write every room.
    TEST_F(RoomState, ResetsWriteEveryRoomUnderALowFileLimit)
    {
        auto ones = [](int) { return 1; };
        for (int x = 0; x <= 35; ++x)
            for (int y = 0; y <= 25; ++y)
                for (const char* f : { game::kStateFolder1, game::kStateFolder2, game::kStateFolder3 })
                    write_state(f, x, y, ones);
        struct rlimit was;
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
        struct rlimit low = was;
        low.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        g.zatichka = 1;
        g.zatichka_2 = 1;
        testing::internal::CaptureStderr();
        frame();
        const std::string err = testing::internal::GetCapturedStderr();
        ::setrlimit(RLIMIT_NOFILE, &was);
        EXPECT_EQ(err, "");
        EXPECT_EQ(g.notice, "");
        int left = 0;
        for (int x = 0; x <= 35; ++x)
            for (int y = 0; y <= 25; ++y)
                for (const char* f : { game::kStateFolder1, game::kStateFolder2, game::kStateFolder3 })
                    left += state_text(f, x, y) != zero_state();
        EXPECT_EQ(left, 0) << "room-state files not reset";
    }

    TEST_F(RoomState, ResetsCoverTheRangeAndLeaveOtherRoomsAlone)
    {
        auto ones = [](int) { return 1; };
        const int rooms_set[][2] = { { 0, 0 }, { 35, 25 }, { 35, 0 }, { 0, 25 }, { 36, 0 }, { 0, 26 }, { -1, 3 } };
        for (auto& r : rooms_set) {
            write_state(game::kStateFolder1, r[0], r[1], ones);
            write_state(game::kStateFolder2, r[0], r[1], ones);
            write_state(game::kStateFolder3, r[0], r[1], ones);
        }
        // First and third families only (a death).
        g.zatichka = 1;
        frame();
        EXPECT_EQ(g.zatichka, 0);
        for (auto& r : rooms_set) {
            SCOPED_TRACE("room " + std::to_string(r[0]) + "," + std::to_string(r[1]));
            bool inside = r[0] >= 0 && r[0] <= 35 && r[1] >= 0 && r[1] <= 25;
            EXPECT_EQ(state_text(game::kStateFolder1, r[0], r[1]) == zero_state(), inside);
            EXPECT_EQ(state_text(game::kStateFolder3, r[0], r[1]) == zero_state(), inside);
            EXPECT_NE(state_text(game::kStateFolder2, r[0], r[1]), zero_state()); // chips stay taken
        }
        EXPECT_EQ(g.cells[12].zatichka, 0); // memory is not touched by a reset
        g.cells[12].zatichka = 1;
        g.zatichka_2 = 1;
        frame();
        EXPECT_EQ(state_text(game::kStateFolder2, 35, 25), zero_state());
        EXPECT_NE(state_text(game::kStateFolder2, 36, 0), zero_state());
        EXPECT_EQ(g.cells[12].zatichka, 1);
        // Every room of the range has its three files now.
        int files = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.path() / game::kStateFolder2))
            files += e.path().filename().string()[0] == 'x';
        EXPECT_EQ(files, 936 + 3);
    }

    TEST_F(RoomState, ResetSeesEveryChangeSinceTheLastReset)
    {
        g.zatichka = 1;
        g.zatichka_2 = 1;
        frame();
        // Files changed after a reset by the game's own writer, by a copy (a restored save), by a
        // rewrite of the same length, or removed, all hold zeros after the next reset.
        g.level_x = 5;
        g.level_y = 5;
        g.cells[1].zatichka = 1;
        g.save2 = 1;
        game::write_room_state(g);
        write_state(game::kStateFolder2, 6, 6, [](int k) { return k == 1; });
        {
            // Same inode, same size: only the content changes.
            std::string text = zero_state();
            text[0] = '1';
            std::FILE* f = std::fopen((dir.path() / game::kStateFolder3 / "x7y7.txt").c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        std::filesystem::remove(dir.path() / game::kStateFolder1 / "x8y8.txt");
        ASSERT_NE(state_text(game::kStateFolder1, 5, 5), zero_state());
        g.zatichka = 1;
        g.zatichka_2 = 1;
        frame();
        EXPECT_EQ(state_text(game::kStateFolder1, 5, 5), zero_state());
        EXPECT_EQ(state_text(game::kStateFolder2, 6, 6), zero_state());
        EXPECT_EQ(state_text(game::kStateFolder3, 7, 7), zero_state());
        EXPECT_EQ(state_text(game::kStateFolder1, 8, 8), zero_state());
        // A longer file is cut to the 104 zero lines.
        write_state(game::kStateFolder1, 9, 9, [](int) { return -25; });
        g.zatichka = 1;
        frame();
        EXPECT_EQ(state_text(game::kStateFolder1, 9, 9), zero_state());
    }

    TEST_F(RoomState, ResetFindsFilesWhateverTheirLetterCase)
    {
        std::filesystem::remove_all(dir.path() / game::kStateFolder1);
        dir.write("Level_Zatichki/X2Y3.TXT", "1\r\n");
        g.zatichka = 1;
        frame();
        EXPECT_EQ(dir.read("Level_Zatichki/X2Y3.TXT"), zero_state());
        EXPECT_FALSE(dir.exists("Level_Zatichki/x2y3.txt"));
        EXPECT_FALSE(dir.exists("level_zatichki"));
    }

    // The reset skips a file it already found holding zeros only once the file's last change
    // lies two seconds back on the reset's clock, which the test moves instead of waiting.
    class ResetShortcut : public RoomsTest {
    protected:
        static inline int64_t ahead_ns = 0;
        static int64_t clock_ahead()
        {
            timespec t {};
            ::clock_gettime(CLOCK_REALTIME, &t);
            return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec + ahead_ns;
        }

        roomstate::KnownZero known;
        const std::string folder = game::kStateFolder1;

        void SetUp() override
        {
            roomstate::set_clock(clock_ahead);
            settled(false);
            ASSERT_EQ(reset().written, roomstate::kResetRooms); // no files yet
        }
        void TearDown() override { roomstate::set_clock(nullptr); }

        // false: now is the moment of the last change; true: three seconds later.
        void settled(bool later) { ahead_ns = later ? 3'000'000'000 : 0; }
        roomstate::ResetFigures reset() { return roomstate::zero_folder(folder, known); }
        std::filesystem::path file(int x, int y) const
        {
            return dir.path() / folder / ("x" + std::to_string(x) + "y" + std::to_string(y) + ".txt");
        }
        // Writes over the file where it stands (same name, same inode).
        void overwrite(int x, int y, const std::string& text) const
        {
            std::FILE* f = std::fopen(file(x, y).c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    };

    TEST_F(ResetShortcut, AFileChangedWithinTwoSecondsIsCheckedAgainUntilItSettles)
    {
        // Just written: read at every reset, nothing rewritten.
        EXPECT_EQ(reset().checked, roomstate::kResetRooms);
        EXPECT_EQ(reset().checked, roomstate::kResetRooms);
        settled(true);
        EXPECT_EQ(reset().checked, roomstate::kResetRooms); // now trusted...
        const auto skipped = reset(); // ...and skipped
        EXPECT_EQ(skipped.checked, 0);
        EXPECT_EQ(skipped.written, 0);

        // Written again with the same zeros: within its two seconds it is read at each reset.
        overwrite(4, 5, zero_state());
        settled(false);
        EXPECT_EQ(reset().checked, 1);
        EXPECT_EQ(reset().checked, 1);
        settled(true);
        EXPECT_EQ(reset().checked, 1);
        EXPECT_EQ(reset().checked, 0);
        EXPECT_EQ(state_text(game::kStateFolder1, 4, 5), zero_state());
    }

    TEST_F(ResetShortcut, AChangedTrustedFileIsRewrittenExactly)
    {
        std::string one = zero_state();
        one[0] = '1';
        struct Case {
            const char* what;
            std::function<void()> change;
        } const cases[] = {
            { "in place, same length", [&] { overwrite(3, 4, one); } },
            { "in place, times put back",
                [&] {
                    struct stat st;
                    ASSERT_EQ(::stat(file(3, 4).c_str(), &st), 0);
                    overwrite(3, 4, one);
                    const timespec times[2] = { st.st_atim, st.st_mtim };
                    ASSERT_EQ(::utimensat(AT_FDCWD, file(3, 4).c_str(), times, 0), 0);
                } },
            { "replaced by a renamed copy",
                [&] {
                    dir.write(std::string(game::kStateFolder1) + "/copy", one + "7\r\n");
                    std::filesystem::rename(file(0, 0).parent_path() / "copy", file(3, 4));
                } },
            { "through a second name outside the folder",
                [&] {
                    std::filesystem::create_hard_link(file(3, 4), dir.path() / "other-name");
                    std::FILE* f = std::fopen((dir.path() / "other-name").c_str(), "r+b");
                    ASSERT_NE(f, nullptr);
                    std::fwrite(one.data(), 1, one.size(), f);
                    std::fclose(f);
                } },
            { "removed", [&] { std::filesystem::remove(file(3, 4)); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            settled(true);
            reset();
            ASSERT_EQ(reset().checked, 0); // every file trusted
            c.change();
            const auto fig = reset();
            EXPECT_EQ(fig.written, 1);
            EXPECT_EQ(fig.failed, 0);
            EXPECT_EQ(state_text(game::kStateFolder1, 3, 4), zero_state());
            EXPECT_EQ(state_text(game::kStateFolder1, 3, 5), zero_state());
            std::filesystem::remove(dir.path() / "other-name");
        }
    }

} // namespace
} // namespace rooms_test
