// The room loader: reading a room and its three state files, the two missing-file texts, and
// what a missing room file or state file leaves in the cells.
#include "rooms_fixture.h"

#include "game/base/notice.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace rooms_test {
namespace {

    class RoomLoader : public RoomsTest {
    protected:
        void SetUp() override
        {
            g.l = 2;
            g.level_x = 3;
            g.level_y = 4;
            // The room in memory before the load: every field marked.
            for (int k = 1; k <= rooms::kCells; ++k) {
                g.cells[k].f = 400;
                g.cells[k].f5 = 40;
                g.cells[k].zatichka = 5;
                g.cells[k].zatichka2 = 6;
                g.cells[k].zatichka3 = 7;
            }
        }
    };

    TEST_F(RoomLoader, ReadsTheRoomThenItsStateFiles)
    {
        write_room(2, 3, 4, [](int k, rooms::Cell& c) {
            c.f = k;
            c.f5 = k % 64;
            c.f4_time2 = -k;
        });
        write_state(game::kStateFolder1, 3, 4, [](int k) { return k == 10; });
        write_state(game::kStateFolder2, 3, 4, [](int k) { return k == 20; });
        write_state(game::kStateFolder3, 3, 4, [](int k) { return k == 30 ? -2 : 0; });
        pl::test::RecordDraws(true);
        g.Load = 1;
        game::room_loader(g);
        EXPECT_EQ(g.Load, 0);
        EXPECT_EQ(g.cells[104].f, 104);
        EXPECT_EQ(g.cells[70].f5, 6);
        EXPECT_EQ(g.cells[9].f4_time2, -9);
        EXPECT_EQ(g.cells[10].zatichka, 1);
        EXPECT_EQ(g.cells[11].zatichka, 0);
        EXPECT_EQ(g.cells[20].zatichka2, 1);
        EXPECT_EQ(g.cells[30].zatichka3, -2);
        EXPECT_EQ(texts_drawn("net faila", 336, 450), 0);
        EXPECT_EQ(texts_drawn("net zatichek", 336, 465), 0);

        // Without a pending load nothing is read.
        write_room(2, 3, 4);
        game::room_loader(g);
        EXPECT_EQ(g.cells[104].f, 104);
    }

    TEST_F(RoomLoader, MissingRoomFileKeepsTheRoomInMemory)
    {
        // State files exist, but without the room file they are not read either.
        write_state(game::kStateFolder1, 3, 4, [](int) { return 1; });
        pl::test::RecordDraws(true);
        g.Load = 1;
        game::room_loader(g);
        EXPECT_EQ(g.Load, 0);
        EXPECT_EQ(g.cells[1].f, 400);
        EXPECT_EQ(g.cells[1].zatichka, 5);
        EXPECT_EQ(texts_drawn("net faila", 336, 450), 1);
        EXPECT_EQ(texts_drawn("net zatichek", 336, 465), 0);
        // The text stays while the hero is in that room, load or not.
        game::room_loader(g);
        EXPECT_EQ(texts_drawn("net faila", 336, 450), 2);

        // A folder by the room file's name counts as missing.
        std::filesystem::create_directories(dir.path() / "level2" / "x3y4.txt");
        g.Load = 1;
        game::room_loader(g);
        EXPECT_EQ(g.cells[1].f, 400);
        EXPECT_EQ(texts_drawn("net faila", 336, 450), 3);
    }

    // Something under the room file's name that cannot be read is named on standard error; a
    // room without a file is not (it is part of many levels).
    TEST_F(RoomLoader, AnUnreadableRoomFileIsNamedInTheWindow)
    {
        const auto room = dir.path() / "level2" / "x3y4.txt";
        std::filesystem::create_directories(room.parent_path());
        const struct Case {
            const char* what;
            std::function<void()> make;
            std::string notice;
        } cases[] = {
            { "missing", [] {}, "" },
            { "a folder", [&] { std::filesystem::create_directory(room); },
                "Room file not read (level2/x3y4.txt): a folder stands in its place" },
            { "a pipe", [&] { ASSERT_EQ(::mkfifo(room.c_str(), 0644), 0); },
                "Room file not read (level2/x3y4.txt): it cannot be read" },
            { "a link loop", [&] { std::filesystem::create_symlink("x3y4.txt", room); },
                "Room file not read (level2/x3y4.txt): it cannot be read" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove_all(room);
            c.make();
            g.notice.clear();
            g.Load = 1;
            testing::internal::CaptureStderr();
            game::room_loader(g);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(g.Load, 0);
            EXPECT_EQ(g.cells[1].f, 400) << "the room in memory stays";
            EXPECT_EQ(g.notice, c.notice);
            EXPECT_EQ(err, c.notice.empty() ? "" : "quorvin: " + c.notice + "\n");
        }
    }

    TEST_F(RoomLoader, MissingStateFilesReadAsZeroForTheirFamily)
    {
        struct Case {
            const char* what;
            bool first, second, third;
        };
        const Case cases[] = {
            { "all three missing", false, false, false },
            { "first missing", false, true, true },
            { "second missing", true, false, true },
            { "third missing", true, true, false },
        };
        write_room(2, 3, 4, [](int k, rooms::Cell& c) { c.f = 1; });
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove_all(dir.path() / game::kStateFolder1);
            std::filesystem::remove_all(dir.path() / game::kStateFolder2);
            std::filesystem::remove_all(dir.path() / game::kStateFolder3);
            if (c.first)
                write_state(game::kStateFolder1, 3, 4, [](int) { return 11; });
            if (c.second)
                write_state(game::kStateFolder2, 3, 4, [](int) { return 1; });
            if (c.third)
                write_state(game::kStateFolder3, 3, 4, [](int) { return 2; });
            for (int k = 1; k <= rooms::kCells; ++k) {
                g.cells[k].zatichka = 5;
                g.cells[k].zatichka2 = 6;
                g.cells[k].zatichka3 = 7;
            }
            pl::test::RecordDraws(true);
            g.Load = 1;
            game::room_loader(g);
            EXPECT_EQ(g.Load, 0);
            EXPECT_EQ(g.cells[1].f, 1); // the room itself is read
            // Never the room left's values: those would later be written under this room's name.
            EXPECT_EQ(g.cells[50].zatichka, c.first ? 11 : 0);
            EXPECT_EQ(g.cells[50].zatichka2, c.second ? 1 : 0);
            EXPECT_EQ(g.cells[50].zatichka3, c.third ? 2 : 0);
            EXPECT_EQ(texts_drawn("net zatichek", 336, 465), c.first ? 0 : 1);
        }
    }

    TEST_F(RoomLoader, ShortRoomFileAndLetterCase)
    {
        // A room of 104 lines sets plane 1 and zeros the rest; found whatever the letter case.
        std::string text;
        for (int k = 1; k <= 104; ++k)
            text += std::to_string(k + 200) + "\n";
        dir.write("Level2/X3Y4.TXT", text);
        g.Load = 1;
        game::room_loader(g);
        EXPECT_EQ(g.cells[1].f, 201);
        EXPECT_EQ(g.cells[104].f, 304);
        EXPECT_EQ(g.cells[1].f5, 0);
        EXPECT_EQ(g.cells[104].f4_time2, 0);
        EXPECT_EQ(g.notice, "Room file cut short (Level2/X3Y4.TXT): 104 of 832 lines");
    }

    // A room state is read only from a regular file of its folder: a link there is not followed
    // out of it, and neither it nor a folder is read; the room reads as with no state file, and
    // the window names each such file, every one of them seen even when they come in one frame.
    TEST_F(RoomLoader, StateFilesThatAreNoFilesOfTheirFolderAreNotReadAndAreTold)
    {
        write_room(2, 3, 4);
        dir.write("outside.txt", std::string(104, '1') + "\n");
        std::filesystem::create_directories(dir.path() / game::kStateFolder1);
        std::filesystem::create_directories(dir.path() / game::kStateFolder3);
        std::filesystem::create_symlink("../outside.txt", dir.path() / game::kStateFolder1 / "x3y4.txt");
        std::filesystem::create_directories(dir.path() / game::kStateFolder3 / "x3y4.txt");
        g.Load = 1;
        testing::internal::CaptureStderr();
        game::room_loader(g);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.cells[1].zatichka, 0);
        EXPECT_EQ(g.cells[1].zatichka3, 0);
        pl::test::RecordDraws(true);
        game::draw_notice(g);
        std::vector<std::string> shown;
        for (const auto& d : pl::test::Draws())
            if (d.kind == pl::test::DrawCall::Text && d.r == 255)
                shown.push_back(d.text);
        EXPECT_EQ(shown, (std::vector<std::string> { "level_zatichki3/x3y4.txt not read: a folder stands in its place",
                             "level_zatichki/x3y4.txt not read: it is a link (links are not followed)" }));
    }

} // namespace
} // namespace rooms_test
