// Start-up, the event loop and its ends, the console line, the info fields and the status text,
// and the first pass's load of the start room.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

#include <algorithm>
#include <filesystem>

namespace editor_test {
namespace {

    using namespace editor;
    namespace gt = pl::gui::test;

    TEST_F(EditorTest, StartUpBuildsTheWindowAndTheFirstPassFillsTheInfoFields)
    {
        // The start room is written with a backslash in its name; the status bar later shows the
        // same file with forward slashes.
        write("level0\\x0y0.txt", rooms::room_text(numbered_room(1)));
        idle();
        // -1 means the scripted events ran out, so the editor is still running when the checks
        // below are made.
        EXPECT_EQ(run(), -1);

        EXPECT_TRUE(same_room(e().cells, numbered_room(1)));
        EXPECT_EQ(e().level_editor, 1);
        EXPECT_EQ(e().editor_load, 2);
        EXPECT_EQ(gt::Focus(), e().Canvas1);
        EXPECT_TRUE(gt::Visible(e().toolbar));
        // Index 0 is only a placeholder: the text fields are numbered 1 to 8, as the loop below
        // expects.
        const char* fields[9]
            = { "", "Level 0", "X0", "Y0", "Teleport 0", "Teleport 0", "speed 0", "time 0", "All Planes" };
        for (int f = 1; f <= 8; ++f) {
            EXPECT_TRUE(gt::Visible(e().textfield[f]));
            EXPECT_EQ(pl::gui::GadgetText(e().textfield[f]), fields[f]);
        }
        // The toolbar's gadget numbers follow these tips from 0, so button(1) is Next level, 9 is
        // Go To Editor and 10 is Next Plane in the tests below.
        EXPECT_EQ(gt::ToolbarTips(e().toolbar),
            (std::vector<std::string> { "Previous level", "Next level", "Up", "Down", "Left", "Right", "Show/Hide Grid",
                "Show/Hide Figures", "Show/Hide Square", "Go To Editor", "Next Plane", "XZ" }));
        EXPECT_EQ(gt::MenuTexts(e().filemenu), (std::vector<std::string> { "&New", "&Open", "", "E&xit" }));
        EXPECT_EQ(gt::MenuTexts(e().editmenu), (std::vector<std::string> { "&Clear", "Cu&t", "&Copy", "&Paste" }));
        EXPECT_EQ(gt::MenuTexts(e().viewmenu).size(), 18u);
        EXPECT_EQ(gt::MenuTexts(e().helpmenu), (std::vector<std::string> { "&About" }));
        // The status text is a single leading space followed by the full path of the loaded room.
        EXPECT_EQ(pl::gui::StatusText(e().window), " " + pl::CurrentDir() + "/level0/x0y0.txt");
        // One console line per event received: its text, then its identifier.
        EXPECT_EQ(out(), pl::gui::EventText() + "8194\n");
    }

    // Without its pictures the editor would show a black canvas: it names what is missing, in a
    // message box and on standard error, and stops.
    TEST_F(EditorTest, MissingPicturesAreNamedAndTheEditorStops)
    {
        // Removing the sprites folder leaves every picture the editor loads missing, so all six
        // names below must appear in the message.
        std::filesystem::remove_all(dir().path() / "sprites");
        testing::internal::CaptureStderr();
        // A failed start makes run() return 1, unlike the -1 of a script that simply ran out.
        EXPECT_EQ(run(), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        // The names are listed in this order, separated by commas, and the current directory
        // follows in parentheses.
        const std::string text = "plandor cannot start: missing or unreadable files: sprites/x_PLAN1.png, "
                                 "sprites/x_PLAN2.png, sprites/x_PLAN3.png, sprites/x_PLAN4_EDITOR.png, "
                                 "sprites/x_reshotka1.png, sprites/x_reshotka2.png (in "
            + pl::CurrentDir() + ")";
        // The same text is shown once as a notice and written once to standard error with a
        // trailing newline.
        EXPECT_EQ(pl::test::Notices(), std::vector<std::string> { text });
        EXPECT_EQ(err, text + "\n");
    }

    // With no level0/x0y0.txt on disk, the editor shows clear.txt instead, and loading it must not
    // save a copy under the start room's name.
    TEST_F(EditorTest, AMissingStartRoomShowsTheBlankTemplateAndWritesNothing)
    {
        rooms::CellRecord blank = numbered_room(5);
        // Giving cell 30 plane-1 frame 7 means the canvas is expected to show that frame at the
        // cell's place.
        blank[30].f = 7;
        write("clear.txt", rooms::room_text(blank));
        menu(MENU_PLAN1); // plane 1 alone, so its picture is what the canvas shows
        EXPECT_EQ(run(), -1);

        EXPECT_TRUE(same_room(e().cells, blank));
        EXPECT_FALSE(exists("level0/x0y0.txt"));
        // Cell 30 is row 3, column 4.
        const pl::Pixmap frame = pl::LockImage(e().tab, 7);
        int checked = 0;
        // Every fifth pixel from 1 to 46 inside the cell is sampled, which gives ten by ten
        // points.
        for (int y = 1; y < 47; y += 5)
            for (int x = 1; x < 47; x += 5) {
                const uint32_t want = pl::ReadPixel(frame, x, y);
                // Pixels with alpha below 128 are skipped, since what the canvas shows there is
                // not decided by this frame alone.
                if ((want >> 24) < 128)
                    continue;
                // Canvas point (144 + x, 96 + y) is pixel (x, y) of cell 30, and it must show the
                // frame's colour with full alpha.
                EXPECT_EQ(presented(144 + x, 96 + y), want | 0xff000000u) << x << "," << y;
                ++checked;
            }
        // This guards against a frame that is almost fully transparent, which would let the loop
        // pass without comparing anything.
        EXPECT_GT(checked, 0);
    }

    TEST_F(EditorTest, BlackPixelsOfAStripWithAnAlphaChannelStayOpaque)
    {
        // The generated plane-3 strip has an alpha channel; frame 292 has a black centre.
        rooms::CellRecord room {};
        room[30].f4 = 292;
        write("level0/x0y0.txt", rooms::room_text(room));
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(frame_pixel(e().tab4, 292, 23, 23), 0xFF000000u);
        // Drawn over plane 1's frame 0, whose pixel there is not black.
        ASSERT_NE(frame_pixel(e().tab, 0, 23, 23) & 0xFFFFFFu, 0u);
        EXPECT_EQ(presented(144 + 23, 96 + 23), 0xFF000000u);
    }

    TEST_F(EditorTest, EventsOfTheLoopEndsAndTheAboutBox)
    {
        struct Case {
            const char* name;
            int id, data;
            int code; // -1: the script ran out
            // This is the number of console lines expected after the event's own line, one for
            // each pass that still runs.
            int passes_after;
        } cases[] = {
            { "window close", pl::gui::EVENT_WINDOWCLOSE, 0, 0, 0 },
            { "Exit", pl::gui::EVENT_MENUACTION, MENU_EXIT, 0, 0 },
            { "About", pl::gui::EVENT_MENUACTION, MENU_ABOUT, -1, 1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Re-initialising both backends and resetting the editor gives each case a fresh
            // script and a fresh console output.
            pl::Init(pl::Backend::Headless);
            pl::gui::Init(pl::Backend::Headless);
            e() = Editor {};
            event(c.id, c.data);
            idle();
            EXPECT_EQ(run(), c.code);
            // The event that ends the program is printed first; nothing after it.
            const size_t lines = static_cast<size_t>(std::count(out().begin(), out().end(), '\n'));
            // For window close and Exit this is exactly one line; for About there is a second
            // line, from the idle pass that follows.
            EXPECT_EQ(lines, 1u + c.passes_after);
        }
        // Of the three cases, only About's box is expected to have added a notice.
        EXPECT_EQ(pl::test::Notices(), (std::vector<std::string> { "Quorvin remake editor" }));
    }

    TEST_F(EditorTest, EscapeHeldAtTheLoopTestEndsTheProgram)
    {
        // Holding Escape while the loop tests it makes run() return 0 after printing a single
        // console line.
        key(KEY_ESCAPE, true);
        idle();
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(std::count(out().begin(), out().end(), '\n'), 1);
    }

    TEST_F(EditorTest, StatusTextAndGadgetSwitches)
    {
        menu(MENU_SHOWTOOLBAR3); // carried out in the next pass, shown after its wait
        idle();
        menu(MENU_SHOWTOOLBAR);
        menu(MENU_SHOWTOOLBAR2);
        EXPECT_EQ(run(), -1);
        // With the status bar switched off, only the leading space of the status text is left.
        EXPECT_EQ(pl::gui::StatusText(e().window), " ");
        EXPECT_FALSE(gt::Visible(e().toolbar));
        for (int f = 1; f <= 8; ++f)
            EXPECT_FALSE(gt::Visible(e().textfield[f]));

        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
        e() = Editor {};
        menu(MENU_SHOWTOOLBAR2);
        idle();
        button(1); // next level: the fields show the new numbers, the status bar after the wait
        idle();
        EXPECT_EQ(run(), -1);
        for (int f = 1; f <= 8; ++f)
            EXPECT_FALSE(gt::Visible(e().textfield[f]));
        // Hidden fields still get their new text: Next level sets field 1 to Level 1, and the
        // status bar names level1.
        EXPECT_EQ(pl::gui::GadgetText(e().textfield[1]), "Level 1");
        EXPECT_EQ(pl::gui::StatusText(e().window), " " + pl::CurrentDir() + "/level1/x0y0.txt");
    }

    TEST_F(EditorTest, ViewSwitchesAndTheViewField)
    {
        struct Case {
            std::vector<std::pair<int, int>> events; // (id, data)
            int ed_mode, ed_mode2;
            const char* field;
        } cases[] = {
            { { { pl::gui::EVENT_GADGETACTION, 9 } }, 1, 0, "Editor 1" },
            { std::vector<std::pair<int, int>>(5, { pl::gui::EVENT_GADGETACTION, 9 }), 0, 0, "All Planes" },
            { { { pl::gui::EVENT_GADGETACTION, 10 }, { pl::gui::EVENT_GADGETACTION, 10 } }, 0, 2, "Plane 2" },
            // Next Plane does nothing in a palette.
            { { { pl::gui::EVENT_MENUACTION, MENU_EDITORPLAN3 }, { pl::gui::EVENT_GADGETACTION, 10 } }, 3, 0,
                "Editor 3" },
            { { { pl::gui::EVENT_MENUACTION, MENU_EDITORPLAN2 }, { pl::gui::EVENT_MENUACTION, MENU_PLAN3 } }, 0, 3,
                "Plane 3" },
            { { { pl::gui::EVENT_MENUACTION, MENU_PLAN4 }, { pl::gui::EVENT_MENUACTION, MENU_ALLPLANES } }, 0, 0,
                "All Planes" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            pl::Init(pl::Backend::Headless);
            pl::gui::Init(pl::Backend::Headless);
            e() = Editor {};
            // Gadget events go through button() and menu events through event(), so the queue
            // keeps the order given in the case.
            for (auto [id, data] : c.events) {
                if (id == pl::gui::EVENT_GADGETACTION)
                    button(data);
                else
                    event(id, data);
            }
            idle();
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(e().ed_mode, c.ed_mode);
            EXPECT_EQ(e().ed_mode2, c.ed_mode2);
            EXPECT_EQ(pl::gui::GadgetText(e().textfield[8]), c.field);
        }
    }

    TEST_F(EditorTest, OverlaySwitchesCycleAndTheRightClickCyclesTheEditedParameter)
    {
        // These are the toolbar's Show/Hide Grid, Figures and Square buttons, and MENU_GRID then
        // switches the grid a second time.
        button(6);
        button(7);
        button(8);
        menu(MENU_GRID);
        // Right button 2 is pressed and released five times, with one pass after each click, so
        // every click is tested on its own.
        for (int n = 0; n < 5; ++n) {
            pl::gui::test::PostButton(2, true);
            pl::gui::test::PostButton(2, false);
            idle();
        }
        // Two clicks counted before one test change nothing.
        pl::gui::test::PostButton(2, true);
        pl::gui::test::PostButton(2, false);
        pl::gui::test::PostButton(2, true);
        pl::gui::test::PostButton(2, false);
        // Two passes follow the two clicks, and tx_mode is still expected to be 1, as after the
        // first five clicks.
        idle();
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().setka, 0);
        EXPECT_EQ(e().teleport_cifri, 1);
        EXPECT_EQ(e().kwadrat, 1);
        EXPECT_EQ(e().tx_mode, 1);
    }

} // namespace
} // namespace editor_test
