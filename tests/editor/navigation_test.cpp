// Moving between rooms and levels: W, S, A, D with level 1's ring, the toolbar's room and level
// buttons, New and Open.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

#include <filesystem>

namespace editor_test {
namespace {

    using namespace editor;

    // Re-initialises both back ends headless and replaces the editor with a default one, so each
    // table case starts from a fresh editor instead of the previous case's level, position and
    // loaded room.
    void restart(Editor& e)
    {
        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
        e = Editor {};
    }

    TEST_F(EditorTest, KeysAndToolbarMoveBetweenRooms)
    {
        // Each case starts on level l at room (x, y), taps the keys, then presses the toolbar
        // buttons, and expects room (end_x, end_y) on the same level; from level 1 at x 0, key A
        // lands on 20 while toolbar button 4 lands on -1.
        struct Case {
            const char* name;
            int l, x, y;
            std::vector<int> keys; // tapped, one pass each
            std::vector<int> buttons; // toolbar, after the keys
            int end_x, end_y;
        } cases[] = {
            { "W up", 2, 0, 0, { KEY_W }, {}, 0, -1 },
            { "S down", 2, 0, 0, { KEY_S }, {}, 0, 1 },
            { "A on level 2 goes below 0", 2, 0, 0, { KEY_A }, {}, -1, 0 },
            { "A on level 1 wraps to 20", 1, 0, 0, { KEY_A }, {}, 20, 0 },
            { "D on level 1 wraps to 0", 1, 20, 0, { KEY_D }, {}, 0, 0 },
            { "D on level 1 from 25", 1, 25, 0, { KEY_D }, {}, 0, 0 },
            { "A on level 1 from 25", 1, 25, 0, { KEY_A }, {}, 24, 0 },
            { "toolbar Left on level 1 does not wrap", 1, 0, 0, {}, { 4 }, -1, 0 },
            { "toolbar Right on level 1 does not wrap", 1, 20, 0, {}, { 5 }, 21, 0 },
            { "toolbar Up and Down", 3, 4, 4, {}, { 2, 2, 3 }, 4, 3 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            restart(e());
            e().l = c.l;
            e().level_x = c.x;
            e().level_y = c.y;
            // Each destination gets its own number, e.g. (21, 0) gives 651 and (4, 3) gives 127.
            // The file is written only there, so same_room proves the editor loaded the room it
            // ended in.
            const rooms::CellRecord there = numbered_room(c.end_x * 31 + c.end_y);
            write(rooms::room_file_name(c.l, c.end_x, c.end_y), rooms::room_text(there));
            for (int k : c.keys)
                tap(k);
            // Buttons follow the keys; in "toolbar Up and Down", 4 - 1 - 1 + 1 ends at y 3, so
            // button 2 lowers y and button 3 raises it.
            for (int b : c.buttons)
                button(b);
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(e().l, c.l);
            EXPECT_EQ(e().level_x, c.end_x);
            EXPECT_EQ(e().level_y, c.end_y);
            EXPECT_TRUE(same_room(e().cells, there));
        }
    }

    TEST_F(EditorTest, KeysCountedTogetherAndDoublePresses)
    {
        // W and D both counted before one pass: up, then right, each with its own load.
        write("level0/x1y-1.txt", rooms::room_text(numbered_room(1)));
        // W and D are each pressed and released before the single idle pass; ending at (1, -1)
        // with numbered room 1 loaded shows both moves were made in that pass.
        pl::gui::test::PostKey(KEY_W, true);
        pl::gui::test::PostKey(KEY_W, false);
        pl::gui::test::PostKey(KEY_D, true);
        pl::gui::test::PostKey(KEY_D, false);
        idle();
        // Two presses of S counted between two tests move nothing, and the count is gone.
        for (int n = 0; n < 2; ++n) {
            // S is pressed and released twice before the next pass; level_y staying at -1 shows
            // the double count moved nothing, and the later idle passes show it did not carry over
            // either.
            pl::gui::test::PostKey(KEY_S, true);
            pl::gui::test::PostKey(KEY_S, false);
        }
        idle();
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().level_x, 1);
        EXPECT_EQ(e().level_y, -1);
        EXPECT_TRUE(same_room(e().cells, numbered_room(1)));
    }

    // Button 1 steps the level up and button 0 down, jumping between 13 and 19 and leaving 16 for
    // either; level_x stays 3, and FileType of the destination's folder must be 2 afterwards, even
    // for level -1.
    TEST_F(EditorTest, LevelButtonsSkipFourteenToEighteenAndMakeTheFolder)
    {
        struct Case {
            int from, button, to;
        } cases[] = { { 13, 1, 19 }, { 19, 0, 13 }, { 0, 0, -1 }, { 16, 0, 13 }, { 16, 1, 19 }, { 4, 1, 5 } };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.button));
            restart(e());
            e().l = c.from;
            e().level_x = 3;
            button(c.button);
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(e().l, c.to);
            EXPECT_EQ(e().level_x, 3);
            EXPECT_EQ(pl::FileType("level" + std::to_string(c.to)), 2);
        }
    }

    // Palette 2 is open, so toolbar buttons 1 and 5 change neither level nor x, while W still
    // moves to y -1, loads room 2 and leaves ed_mode at 2.
    TEST_F(EditorTest, NavigationIsIgnoredInAPaletteButTheKeysWork)
    {
        write("level0/x0y-1.txt", rooms::room_text(numbered_room(2)));
        menu(MENU_EDITORPLAN2);
        button(1);
        button(5);
        tap(KEY_W);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().l, 0);
        EXPECT_EQ(e().level_x, 0);
        EXPECT_EQ(e().level_y, -1);
        EXPECT_EQ(e().ed_mode, 2);
        EXPECT_TRUE(same_room(e().cells, numbered_room(2)));
    }

    TEST_F(EditorTest, AFocusedInfoFieldTakesHotKeysAndNothingElseAndIsNoToolbarButton)
    {
        e().l = 5;
        EXPECT_EQ(run([this] {
            // With the third field focused, the action event posted from it must not lower level
            // 5. Key 50 still reaches its menu item and sets ed_mode 2, W moves nothing, and the
            // field keeps "X0".
            pl::gui::ActivateGadget(e().textfield[2]);
            // An action from a field (not the toolbar) is not "Previous level".
            pl::gui::test::PostEvent(pl::gui::EVENT_GADGETACTION, 0, e().textfield[2]);
            tap(50); // key 2: "&Editor Plan 2"
            tap(KEY_W); // not a hot key: reaches nothing while the field has the focus
            idle();
        }),
            -1);
        EXPECT_EQ(e().l, 5);
        EXPECT_EQ(e().level_y, 0);
        EXPECT_EQ(e().ed_mode, 2);
        EXPECT_FALSE(exists("level4"));
        EXPECT_EQ(pl::gui::GadgetText(e().textfield[2]), "X0");
    }

    // The button is held over (312, 72), which is cell 20: column 312 / 48 = 6, row 72 / 48 = 1,
    // so 1 * 13 + 6 + 1 = 20. W and the mouse move then come in the same pass, and frame 77 must
    // land in x0y0's file.
    TEST_F(EditorTest, AnEditMadeInThePassOfAMoveIsWrittenToTheRoomItWasMadeIn)
    {
        write("level0/x0y0.txt", rooms::room_text(numbered_room(3)));
        e().tabf = 77;
        pl::gui::test::PostButton(1, true);
        pl::gui::test::PostMouse(312, 72);
        pl::gui::test::PostKey(KEY_W, true);
        pl::gui::test::PostKey(KEY_W, false);
        event(pl::gui::EVENT_MOUSEMOVE);
        EXPECT_EQ(run(), -1);
        rooms::CellRecord painted = numbered_room(3);
        painted[20].f = 77;
        EXPECT_EQ(read("level0/x0y0.txt"), rooms::room_text(painted));
        // The room above has no file and gets none: it was not edited.
        EXPECT_EQ(e().level_y, -1);
        EXPECT_FALSE(exists("level0/x0y-1.txt"));
    }

    TEST_F(EditorTest, NewDeletesOnlyTheLevelsRoomFilesAndShowsRoomZeroBlank)
    {
        // Deleted names reach x and y of -50 and 50. Kept are x 51, y -51, a non-room name and
        // another level's room, bounding what New removes.
        const char* deleted[] = { "level3/x-50y-50.txt", "level3/x50y50.txt", "level3/x0y0.txt", "level3/x7y-3.txt" };
        const char* kept[] = { "level3/x51y0.txt", "level3/notes.txt", "level4/x0y0.txt", "level3/x0y-51.txt" };
        for (const char* f : deleted)
            write(f, "1\r\n");
        for (const char* f : kept)
            write(f, "2\r\n");
        // A folder with a room's name must survive New.
        std::filesystem::create_directories(dir().path() / "level3/x1y1.txt"); // a folder, not a room
        e().l = 3;
        e().level_x = 7;
        e().level_y = -3;
        pl::test::ConfirmAnswer(true);
        menu(MENU_NEW);
        EXPECT_EQ(run(), -1);
        for (const char* f : deleted)
            EXPECT_FALSE(exists(f)) << f;
        for (const char* f : kept)
            EXPECT_TRUE(exists(f)) << f;
        EXPECT_TRUE(exists("level3/x1y1.txt"));
        EXPECT_EQ(e().level_x, 0);
        EXPECT_EQ(e().level_y, 0);
        EXPECT_EQ(e().l, 3);
        rooms::CellRecord blank {};
        // The blank room New shows is compared against the record read from clear.txt.
        rooms::read_room_file("clear.txt", blank);
        EXPECT_TRUE(same_room(e().cells, blank));
        EXPECT_FALSE(exists("level3/x0y0.txt"));
        EXPECT_EQ(e().result | e().clear1, 0);

        // The new room is open: the plain background in every cell and nothing placed, drawn
        // as the background picture, never as a wall.
        for (int k = 1; k <= rooms::kCells; ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            const rooms::Cell& c = e().cells[k];
            EXPECT_EQ(c.f, 128);
            EXPECT_EQ(c.f3 | c.f4 | c.f5 | c.t_y1 | c.t_y2 | c.xs | c.f4_time2, 0);
            // Cell k's top-left corner on screen: k 20 gives x (19 % 13) * 48 = 288 and y (19 /
            // 13) * 48 = 48.
            const int x = (k - 1) % 13 * 48, y = (k - 1) / 13 * 48;
            for (auto [dx, dy] : { std::pair { 10, 10 }, std::pair { 24, 30 }, std::pair { 40, 20 } })
                EXPECT_EQ(presented(x + dx, y + dy), frame_pixel(e().tab, 128, dx, dy));
        }
        // Frames 128 and 0 differ at (24, 30), so the pixel checks above can tell the background
        // frame from frame 0.
        EXPECT_NE(frame_pixel(e().tab, 128, 24, 30), frame_pixel(e().tab, 0, 24, 30));
    }

    TEST_F(EditorTest, NewAnsweredNoChangesNothing)
    {
        write("level3/x2y0.txt", rooms::room_text(numbered_room(4)));
        e().l = 3;
        e().level_x = 2;
        // With the question answered no, the room file, x 2 and the shown room 4 must all stay.
        pl::test::ConfirmAnswer(false);
        menu(MENU_NEW);
        EXPECT_EQ(run(), -1);
        EXPECT_TRUE(exists("level3/x2y0.txt"));
        EXPECT_EQ(e().level_x, 2);
        EXPECT_TRUE(same_room(e().cells, numbered_room(4)));
    }

    TEST_F(EditorTest, OpenTakesTheLevelNumberFromTheChosenPath)
    {
        // The level is the leading number of the printed text, 0 when there is none. "12\rooms"
        // gives 12, while "vel12" and "..\..\etc" give 0, and "-2" gives -2.
        struct Case {
            const char* path;
            int level;
            const char* printed;
        } cases[] = {
            { "C:\\games\\quorvin\\level12", 12, "12" },
            { "C:\\games\\level12\\rooms", 12, "12\\rooms" },
            { "C:\\Level12", 0, "vel12" },
            { "D:\\elsewhere\\level7", 7, "7" },
            { "C:\\x\\level..\\..\\etc", 0, "..\\..\\etc" },
            { "\\level-2", -2, "-2" },
            { "C:", 0, "" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            restart(e());
            e().l = 4;
            e().level_x = 3;
            e().level_y = -2;
            // The room number depends on the level, and the file sits at the kept position (3,
            // -2), so same_room proves the right level's room was loaded.
            const rooms::CellRecord room = numbered_room(c.level + 20);
            write(rooms::room_file_name(c.level, 3, -2), rooms::room_text(room));
            pl::gui::test::AnswerRequestDir(c.path);
            menu(MENU_OPEN);
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(e().l, c.level);
            EXPECT_EQ(e().level_x, 3);
            EXPECT_EQ(e().level_y, -2);
            EXPECT_TRUE(same_room(e().cells, room));
            EXPECT_TRUE(e().path.empty());
            // The console shows the event's line and then the text taken after "\level".
            EXPECT_NE(out().find("\n" + std::string(c.printed) + "\n"), std::string::npos) << out();
        }
        // A cancelled chooser changes nothing.
        restart(e());
        e().l = 4;
        menu(MENU_OPEN);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().l, 4);
    }

} // namespace
} // namespace editor_test
