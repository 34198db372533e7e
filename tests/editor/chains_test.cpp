// The edit commands Clear, Cut, Copy and Paste as chains of the load and save steps, with the
// blank-room template and the clipboard file, and what they do when a file is missing or a
// write fails.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace editor_test {
namespace {

    using namespace editor;

    const char* const kRoom = "level0/x0y0.txt";

    rooms::CellRecord template_room()
    {
        rooms::CellRecord blank {};
        rooms::read_room_file("clear.txt", blank);
        return blank;
    }

    void restart(EditorTest&, Editor& e)
    {
        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
        e = Editor {};
    }

    TEST_F(EditorTest, ClearRewritesARoomWithAFileAndLeavesARoomWithoutOne)
    {
        write(kRoom, rooms::room_text(numbered_room(1)));
        menu(MENU_CLEAR);
        EXPECT_EQ(run(), -1);
        EXPECT_TRUE(same_room(e().cells, template_room()));
        EXPECT_EQ(read(kRoom), rooms::room_text(template_room()));
        EXPECT_EQ(e().clear1 | e().cut1 | e().copy1 | e().paste1, 0);

        restart(*this, e());
        std::filesystem::remove(dir().path() / kRoom);
        menu(MENU_CLEAR);
        EXPECT_EQ(run(), -1);
        EXPECT_TRUE(same_room(e().cells, template_room()));
        EXPECT_FALSE(exists(kRoom));
    }

    TEST_F(EditorTest, CopyWritesTheClipboardAndTheRoomByteForByte)
    {
        // A room shown from the template gets its file too.
        menu(MENU_COPY);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(read("copy.txt"), rooms::room_text(template_room()));
        EXPECT_EQ(read(kRoom), read("copy.txt"));

        restart(*this, e());
        write(kRoom, rooms::room_text(numbered_room(2)));
        menu(MENU_COPY);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(read("copy.txt"), rooms::room_text(numbered_room(2)));
        EXPECT_EQ(read(kRoom), rooms::room_text(numbered_room(2)));
        EXPECT_TRUE(same_room(e().cells, numbered_room(2)));
    }

    TEST_F(EditorTest, CutInOneRoomAndPasteInAnother)
    {
        write(kRoom, rooms::room_text(numbered_room(3)));
        menu(MENU_CUT);
        button(5); // right: room (1, 0), which has no file
        menu(MENU_PASTE);
        menu(MENU_PASTE); // the clipboard stays for any number of pastes
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(read("copy.txt"), rooms::room_text(numbered_room(3)));
        EXPECT_EQ(read(kRoom), rooms::room_text(template_room()));
        EXPECT_EQ(read("level0/x1y0.txt"), rooms::room_text(numbered_room(3)));
        EXPECT_TRUE(same_room(e().cells, numbered_room(3)));
        EXPECT_EQ(e().level_x, 1);
    }

    TEST_F(EditorTest, MissingTemplateOrClipboardAbandonsTheChain)
    {
        struct Case {
            const char* name;
            bool room_file, template_file, clipboard;
            int command;
        } cases[] = {
            { "paste without clipboard", true, true, false, MENU_PASTE },
            { "paste into a room without file, no template", false, false, true, MENU_PASTE },
            { "clear without template", true, false, true, MENU_CLEAR },
            { "cut without template", true, false, false, MENU_CUT },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            restart(*this, e());
            for (const char* f : { "level0", "copy.txt", "clear.txt" })
                std::filesystem::remove_all(dir().path() / f);
            // The room shown first is (1, 0); the command acts on it after a move... here it is
            // simply the start room.
            const rooms::CellRecord shown = numbered_room(4);
            write("level0/x5y0.txt", rooms::room_text(shown));
            if (c.room_file)
                write(kRoom, rooms::room_text(numbered_room(5)));
            if (c.template_file)
                write("clear.txt", rooms::room_text(numbered_room(6)));
            if (c.clipboard)
                write("copy.txt", rooms::room_text(numbered_room(7)));
            const std::string before = c.room_file ? read(kRoom) : "";
            menu(c.command);
            button(5); // the next navigation loads as usual
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(exists(kRoom), c.room_file);
            if (c.room_file) {
                EXPECT_EQ(read(kRoom), before);
            }
            EXPECT_EQ(e().clear1 | e().cut1 | e().copy1 | e().paste1, 0);
            if (c.command == MENU_CUT) {
                EXPECT_EQ(read("copy.txt"), rooms::room_text(numbered_room(5)));
            }
        }
    }

    TEST_F(EditorTest, AnAbandonedLoadKeepsTheRoomInMemory)
    {
        struct Case {
            const char* name;
            const char* removed; // the file the load needs
            std::function<void()> command;
        } cases[] = {
            { "move to a room without file, no template", "clear.txt", [] { tap(KEY_D); } },
            { "paste without clipboard", "copy.txt", [] { menu(MENU_PASTE); } },
            { "clear without template", "clear.txt", [] { menu(MENU_CLEAR); } },
            { "cut without template", "clear.txt", [] { menu(MENU_CUT); } },
            { "move to a room that cannot be read", nullptr, [] { tap(KEY_D); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            restart(*this, e());
            write("copy.txt", rooms::room_text(numbered_room(7)));
            write(kRoom, rooms::room_text(numbered_room(5)));
            std::filesystem::remove_all(dir().path() / "level0/x1y0.txt");
            if (c.removed)
                std::filesystem::remove_all(dir().path() / c.removed);
            else
                std::filesystem::create_directories(dir().path() / "level0/x1y0.txt");
            c.command();
            idle();
            EXPECT_EQ(run(), -1);
            EXPECT_TRUE(same_room(e().cells, numbered_room(5)));
            EXPECT_EQ(e().clear1 | e().cut1 | e().copy1 | e().paste1, 0);
        }
    }

    TEST_F(EditorTest, ARoomThatCouldNotBeReadIsNeverWrittenOverByAnEdit)
    {
        // Something stands under the room's name that cannot be read (a folder: that stops
        // root too). The editor says so and keeps the room it showed before.
        write("level0/x1y0.txt", rooms::room_text(numbered_room(2)));
        std::filesystem::create_directories(dir().path() / kRoom);
        testing::internal::CaptureStderr();
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("x0y0.txt"), std::string::npos);
        const std::string path = " " + pl::CurrentDir() + "/level0/x0y0.txt";
        EXPECT_EQ(pl::gui::StatusText(e().window), path + "  - could not be read: edits are not saved to it");

        // The file becomes readable behind the editor's back: still no edit, paint or command
        // chain writes over what the editor never read.
        std::filesystem::remove(dir().path() / kRoom);
        write(kRoom, rooms::room_text(numbered_room(3)));
        const std::string unread = read(kRoom);
        for (int command : { 0, MENU_CLEAR, MENU_PASTE, MENU_CUT, MENU_COPY }) {
            SCOPED_TRACE(command);
            e().tabf = 9;
            if (command)
                menu(command);
            pl::gui::test::PostButton(1, true);
            move(312, 72);
            pl::gui::test::PostButton(1, false);
            idle();
            testing::internal::CaptureStdout();
            EXPECT_THROW(editor::run_editor(e()), pl::ProgramEnd); // on from the state the run left
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(read(kRoom), unread);
            EXPECT_EQ(e().cells[20].f, 9); // the edit is in memory
            EXPECT_EQ(pl::gui::StatusText(e().window), path + "  - could not be read: edits are not saved to it");
        }

        // Once another room is loaded, the room is read again the next time and edits are saved.
        testing::internal::CaptureStdout();
        tap(KEY_D);
        tap(KEY_A);
        pl::gui::test::PostButton(1, true);
        move(312, 72);
        EXPECT_THROW(editor::run_editor(e()), pl::ProgramEnd);
        testing::internal::GetCapturedStdout();
        rooms::CellRecord painted = numbered_room(3);
        painted[20].f = 9;
        EXPECT_EQ(read(kRoom), rooms::room_text(painted));
        EXPECT_EQ(pl::gui::StatusText(e().window), path);
    }

    TEST_F(EditorTest, AFailedRoomWriteKeepsTheEditAndSaysSo)
    {
        // A file where the level's folder would be: neither the folder nor the room file can be
        // made, whoever runs the editor.
        write("level7", "not a folder");
        e().l = 7;
        e().tabf = 4;
        pl::gui::test::PostButton(1, true);
        move(312, 72);
        idle();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(), -1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("level7"), std::string::npos);
        EXPECT_EQ(read("level7"), "not a folder");
        EXPECT_EQ(e().cells[20].f, 4);
        EXPECT_EQ(pl::gui::StatusText(e().window),
            " " + pl::CurrentDir() + "/level7/x0y0.txt  - could not write level7\\x0y0.txt");
    }

    // A room file made read-only is not replaced by the autosave of a paint: it keeps its bytes
    // and permissions, and a message box says so once (not at every stroke), the status bar
    // while it lasts.
    TEST_F(EditorTest, AReadOnlyRoomFileIsKeptAndAMessageBoxSaysSo)
    {
        write(kRoom, rooms::room_text(numbered_room(8)));
        const std::string path = (dir().path() / "level0/x0y0.txt").string();
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        e().tabf = 4;
        pl::gui::test::PostButton(1, true);
        move(312, 72);
        move(360, 72);
        move(408, 72);
        idle();
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(), -1);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(read(kRoom), rooms::room_text(numbered_room(8)));
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(pl::test::Notices(),
            (std::vector<std::string> { "The room could not be saved to " + pl::ResolvePath(kRoom)
                + ": the file is read-only. The file keeps what it held." }));
        EXPECT_EQ(pl::gui::StatusText(e().window),
            " " + pl::CurrentDir() + "/level0/x0y0.txt  - could not write level0\\x0y0.txt");
    }

    TEST_F(EditorTest, AFailedClipboardWriteKeepsTheRoomACutWouldClear)
    {
        write(kRoom, rooms::room_text(numbered_room(8)));
        std::filesystem::create_directory(dir().path() / "copy.txt");
        testing::internal::CaptureStderr();
        menu(MENU_CUT);
        EXPECT_EQ(run(), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("copy.txt"), std::string::npos) << err;
        EXPECT_TRUE(same_room(e().cells, numbered_room(8)));
        EXPECT_EQ(read(kRoom), rooms::room_text(numbered_room(8)));
        EXPECT_EQ(e().cut1, 0);
    }

    TEST_F(EditorTest, AChainPassPaintsNothingEvenWithTheButtonHeld)
    {
        write(kRoom, rooms::room_text(numbered_room(9)));
        e().tabf = 3;
        pl::gui::test::PostButton(1, true);
        pl::gui::test::PostMouse(312, 72);
        menu(MENU_COPY);
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(read("copy.txt"), rooms::room_text(numbered_room(9)));
        // The pass after it paints: the script's end comes at its wait, after its autosave.
        rooms::CellRecord painted = numbered_room(9);
        painted[20].f = 3;
        EXPECT_EQ(read(kRoom), rooms::room_text(painted));
    }

} // namespace
} // namespace editor_test
