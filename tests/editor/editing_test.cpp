// Painting each plane with a brush picked in its palette, stepping the four cell parameters by
// the wheel and the minus and equals keys, the pointed cell, and the autosave that writes the
// room file in the same pass.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "editor/view/view_steps.h"
#include "platform/gui.h"

#include <sys/stat.h>

namespace editor_test {
namespace {

    using namespace editor;
    namespace gt = pl::gui::test;

    constexpr int kCell = 20; // row 2, column 7: left 288, top 48
    constexpr int kCellX = 312, kCellY = 72;

    int32_t plane_value(const rooms::Cell& c, int plane)
    {
        return plane == 1 ? c.f : plane == 2 ? c.f3 : plane == 3 ? c.f4 : c.f5;
    }

    void restart()
    {
        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
    }

    TEST_F(EditorTest, APickInEachPaletteSetsTheBrushAndTheLeftButtonPaintsItsPlane)
    {
        for (int plane = 1; plane <= 4; ++plane) {
            SCOPED_TRACE(plane);
            restart();
            e() = Editor {};
            std::error_code ec;
            std::filesystem::remove_all(dir().path() / "level0", ec);
            menu(MENU_EDITORPLAN1 + plane - 1);
            // Palette cell 27: column 2, row 1. Held, the button picks in the drawing.
            pl::gui::test::PostButton(1, true);
            move(2 * 48 + 24, 48 + 24);
            left(false);
            pl::gui::test::PostButton(1, true);
            move(kCellX, kCellY);
            left(false);
            EXPECT_EQ(run(), -1);

            const int32_t brushes[5] = { 0, e().tabf, e().tabf3, e().tabf4, e().tabf5 };
            EXPECT_EQ(brushes[plane], 27);
            EXPECT_EQ(e().m_mode, plane - 1);
            EXPECT_EQ(e().ed_mode, 0);
            EXPECT_EQ(plane_value(e().cells[kCell], plane), 27);
            // Only that cell and plane changed from the template.
            rooms::CellRecord blank {};
            rooms::read_room_file("clear.txt", blank);
            for (int p = 1; p <= 4; ++p) {
                if (p != plane) {
                    EXPECT_EQ(plane_value(e().cells[kCell], p), plane_value(blank[kCell], p));
                }
            }
            EXPECT_EQ(plane_value(e().cells[kCell + 1], plane), plane_value(blank[kCell + 1], plane));
            // The autosave wrote the room in the painting pass, byte for byte the room's lines.
            EXPECT_EQ(read("level0/x0y0.txt"), rooms::room_text(e().cells));
        }
    }

    TEST_F(EditorTest, TheRoomFileIsReplacedOnlyWhenItsTextChanges)
    {
        const char* const room_name = "level0/x0y0.txt";
        auto inode = [&] {
            struct stat st { };
            ::stat((dir().path() / room_name).c_str(), &st);
            return st.st_ino;
        };
        auto drag = [&](int32_t brush) {
            restart();
            e() = Editor {};
            e().tabf = brush;
            pl::gui::test::PostButton(1, true);
            move(kCellX, kCellY);
            move(kCellX + 2, kCellY + 1);
            move(kCellX + 4, kCellY + 2);
            EXPECT_EQ(run(), -1);
        };
        rooms::CellRecord room {};
        // An LF-only file of zeros: painting a 0 over a 0 rewrites it with CR LF line ends.
        std::string lf;
        for (int n = 0; n < 832; ++n)
            lf += "0\n";
        write(room_name, lf);
        drag(0);
        EXPECT_TRUE(same_room(e().cells, room));
        EXPECT_EQ(read(room_name), rooms::room_text(room));
        EXPECT_EQ(read(room_name).size(), 2496u);

        // Now that the file holds the room's text, the same drag leaves it alone.
        const auto before = inode();
        drag(0);
        EXPECT_EQ(inode(), before);
        EXPECT_EQ(read(room_name), rooms::room_text(room));

        // A paint that changes a value is on disk in the same pass.
        drag(5);
        room[kCell].f = 5;
        EXPECT_EQ(read(room_name), rooms::room_text(room));
        EXPECT_NE(inode(), before);
    }

    TEST_F(EditorTest, APointerOnACellsFirstRowOrColumnPaintsNothing)
    {
        for (auto [x, y] : { std::pair { 288, 72 }, std::pair { 312, 48 }, std::pair { 0, 10 } }) {
            SCOPED_TRACE(x * 1000 + y);
            restart();
            e() = Editor {};
            e().tabf = 9;
            pl::gui::test::PostButton(1, true);
            move(x, y);
            wheel(1);
            EXPECT_EQ(run(), -1);
            EXPECT_FALSE(exists("level0/x0y0.txt"));
            EXPECT_EQ(e().i2_0, 0);
            EXPECT_EQ(e().i_0, 0);
        }
    }

    TEST_F(EditorTest, TheWheelAndTheKeysStepTheEditedParameter)
    {
        struct Case {
            int tx_mode;
            int32_t start;
            int wheel_notches; // 0: no wheel event
            int key; // 0: none; held for one pass
            int32_t end;
        } cases[] = {
            { 0, 0, 1, 0, -1 }, // a notch away from the user steps down
            { 0, 5, -1, 0, 6 }, // toward the user up
            { 0, 5, 2, 0, 5 }, // two notches in one event step nothing
            { 0, 0, 0, KEY_MINUS, -1 },
            { 2, -7, 0, KEY_EQUALS, -6 },
            { 3, 0, 1, KEY_MINUS, -1 }, // wheel and key together: one step
            { 0, 4, 0, KEY_KEYPAD_MINUS, 3 }, // the keypad's keys step as the main keyboard's
            { 3, 9, 0, KEY_KEYPAD_PLUS, 10 },
            { 2, 0, 1, KEY_KEYPAD_MINUS, -1 },
            { 1, -48, 1, 0, 240 },
            { 1, 240, -1, 0, -48 },
            { 1, 0, 1, 0, -48 },
            { 1, 100, 1, 0, 52 },
            { 1, 384, 1, 0, 336 },
            { 1, 200, -1, 0, -48 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.tx_mode) + " from " + std::to_string(c.start));
            restart();
            e() = Editor {};
            rooms::CellRecord room = numbered_room(3);
            int32_t* fields[4] = { &room[kCell].t_y1, &room[kCell].t_y2, &room[kCell].xs, &room[kCell].f4_time2 };
            *fields[c.tx_mode] = c.start;
            write("level0\\x0y0.txt", rooms::room_text(room));
            move(kCellX, kCellY);
            for (int n = 0; n < c.tx_mode; ++n) {
                pl::gui::test::PostButton(2, true);
                pl::gui::test::PostButton(2, false);
                idle();
            }
            if (c.key)
                pl::gui::test::PostKey(c.key, true);
            if (c.wheel_notches)
                wheel(c.wheel_notches);
            else
                idle();
            if (c.key)
                key(c.key, false);
            idle(); // the info fields show what the cell pass recorded in the pass before
            EXPECT_EQ(run(), -1);

            *fields[c.tx_mode] = c.end;
            EXPECT_TRUE(same_room(e().cells, room));
            // The file is written only when a step happened.
            rooms::CellRecord on_disk {};
            rooms::read_room_file("level0\\x0y0.txt", on_disk);
            EXPECT_TRUE(same_room(on_disk, room));
            // The pointed cell and its numbers.
            EXPECT_EQ(e().i2_0, 288);
            EXPECT_EQ(e().i_0, 48);
            const int32_t recorded[4] = { e().i4c_0, e().i4d_0, e().i6b_0, e().i7b_0 };
            EXPECT_EQ(recorded[c.tx_mode], c.end);
            const char* labels[4] = { "Teleport ", "Teleport ", "speed ", "time " };
            const int field[4] = { 5, 4, 6, 7 };
            EXPECT_EQ(pl::gui::GadgetText(e().textfield[field[c.tx_mode]]), labels[c.tx_mode] + std::to_string(c.end));
        }
    }

    TEST_F(EditorTest, NothingIsEditedWhileAPaletteIsShown)
    {
        write("level0\\x0y0.txt", rooms::room_text(numbered_room(2)));
        menu(MENU_EDITORPLAN4);
        move(kCellX, kCellY);
        wheel(1);
        key(KEY_MINUS, true);
        key(KEY_MINUS, false);
        EXPECT_EQ(run(), -1);
        EXPECT_TRUE(same_room(e().cells, numbered_room(2)));
        EXPECT_EQ(read("level0/x0y0.txt"), rooms::room_text(numbered_room(2)));
        // The pointed cell follows the pointer all the same.
        EXPECT_EQ(e().i2_0, 288);
        EXPECT_EQ(e().i4c_0, numbered_room(2)[kCell].t_y1);
    }

    TEST_F(EditorTest, RoomStateAndRunTimeFieldsStayZero)
    {
        write("level0\\x0y0.txt", rooms::room_text(numbered_room(4)));
        pl::gui::test::PostButton(1, true);
        move(kCellX, kCellY);
        move(kCellX + 48, kCellY);
        EXPECT_EQ(run(), -1);
        for (int k = 1; k <= rooms::kCells; ++k) {
            const rooms::Cell& c = e().cells[k];
            EXPECT_EQ(c.zatichka | c.zatichka2 | c.zatichka3 | c.x | c.y | c.px | c.py | c.px_go | c.pf | c.f4_fire
                    | c.poison | c.snow_x | c.snow_y | c.ppx | c.f3_time,
                0);
        }
        EXPECT_EQ(e().cells[kCell].f, 0);
        EXPECT_EQ(e().cells[kCell + 1].f, 0);
    }

    TEST_F(EditorTest, TheRoomViewDrawsThePlanesInOrderAndKeepsValuesWithoutAPicture)
    {
        rooms::CellRecord room = numbered_room(1);
        room[5].f = 400; // a plane-1 value the game draws and this strip has no frame for
        room[6].f5 = 64;
        room[7].f4 = -1;
        struct Case {
            int filter_menu; // 0: all planes
            std::vector<int> planes;
        } cases[] = {
            { 0, { 1, 2, 3, 4 } },
            { MENU_PLAN3, { 3 } },
            { MENU_PLAN1, { 1 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.filter_menu);
            restart();
            e() = Editor {};
            write("level0/x0y0.txt", rooms::room_text(room));
            if (c.filter_menu)
                menu(c.filter_menu);
            pl::gui::test::PostButton(1, true);
            move(kCellX, kCellY); // paints cell 20's plane 1 with frame 0: the room is written
            EXPECT_EQ(run([] { pl::test::RecordDraws(true); }), -1);

            const pl::Image strips[5] = { 0, e().tab, e().tab3, e().tab4, e().tab5 };
            const std::vector<pl::test::DrawCall> draws = pl::test::Draws();
            // The last drawing: from the last picture drawn at (0, 0) of the first plane shown.
            size_t start = draws.size();
            for (size_t n = draws.size(); n-- > 0;)
                if (draws[n].kind == pl::test::DrawCall::Image && draws[n].handle == strips[c.planes[0]]
                    && draws[n].x == 0 && draws[n].y == 0) {
                    start = n;
                    break;
                }
            ASSERT_GE(draws.size(), start + 104 * c.planes.size());
            size_t n = start;
            for (int plane : c.planes)
                for (int k = 1; k <= rooms::kCells; ++k, ++n) {
                    const auto& d = draws[n];
                    EXPECT_EQ(d.handle, strips[plane]) << k;
                    EXPECT_EQ(d.frame, plane_value(e().cells[k], plane)) << k;
                    EXPECT_EQ(d.x, 48 * rooms::cellColumn(k) - 48) << k;
                    EXPECT_EQ(d.y, 48 * rooms::cellRow(k) - 48) << k;
                }
            // Then only overlays: no further plane picture.
            for (; n < draws.size(); ++n)
                for (int plane = 1; plane <= 4; ++plane)
                    EXPECT_NE(draws[n].handle, strips[plane]) << n;

            rooms::CellRecord saved = room;
            saved[kCell].f = 0;
            EXPECT_TRUE(same_room(e().cells, saved));
            EXPECT_EQ(read("level0/x0y0.txt"), rooms::room_text(saved));
        }
        // Plane 1 alone: cell 5 (column 5, row 1) shows nothing over the black clear.
        for (int y = 0; y < 48; y += 7)
            for (int x = 0; x < 48; x += 7)
                EXPECT_EQ(presented(192 + x, y) & 0xffffffu, 0u) << x << "," << y;
    }

} // namespace
} // namespace editor_test
