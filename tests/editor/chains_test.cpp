// The edit commands Clear, Cut, Copy and Paste as chains of the load and save steps, with the
// blank-room template and the clipboard file, and what they do when a file is missing or a
// write fails.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

#include <filesystem>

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
