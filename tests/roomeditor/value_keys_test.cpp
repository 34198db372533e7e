// The value keys of the in-game editor: Left Shift, Z, E and X step the four cell parameters of
// the cells at the pointer, down with Left Ctrl (but for Z), Z wrapping above the room.
#include "editor_fixture.h"

#include "game/base/keys.h"

namespace roomeditor_test {
namespace {

    using ValueKeys = EditorTest;

    // field is a pointer to an int32_t member of game::Cell, so one table can drive t_y1, t_y2, xs
    // and f4_time2 alike; from is written into cell 58 before the press and to is its value after
    // it.
    struct KeyCase {
        const char* name;
        int key;
        bool ctrl;
        int32_t game::Cell::*field;
        int32_t from, to;
    };

    TEST_F(ValueKeys, EachKeyStepsItsParameterOfTheCellAtThePointer)
    {
        // Z adds one row of 48 to t_y2, and Ctrl does not turn it into a step down; a result past
        // 384 becomes -48. For example, 341 + 48 = 389 is past 384, so it gives -48, while 5 + 48
        // = 53 stays off the grid.
        const KeyCase cases[] = {
            { "Left Shift: t_y1 up", game::keys::LeftShift, false, &game::Cell::t_y1, 4, 5 },
            { "Left Ctrl + Left Shift: t_y1 down past zero", game::keys::LeftShift, true, &game::Cell::t_y1, 0, -1 },
            { "Z: t_y2 by a row", game::editor_keys::Z, false, &game::Cell::t_y2, 48, 96 },
            { "Z with Left Ctrl still adds a row", game::editor_keys::Z, true, &game::Cell::t_y2, 0, 48 },
            { "Z: 336 gives 384", game::editor_keys::Z, false, &game::Cell::t_y2, 336, 384 },
            { "Z: 384 wraps to -48", game::editor_keys::Z, false, &game::Cell::t_y2, 384, -48 },
            { "Z: off the grid climbs", game::editor_keys::Z, false, &game::Cell::t_y2, 5, 53 },
            { "Z: off the grid joins it at -48", game::editor_keys::Z, false, &game::Cell::t_y2, 341, -48 },
            { "E: speed up", game::editor_keys::E, false, &game::Cell::xs, 2, 3 },
            { "Left Ctrl + E: speed down", game::editor_keys::E, true, &game::Cell::xs, -7, -8 },
            { "X: time up", game::editor_keys::X, false, &game::Cell::f4_time2, 1000, 1001 },
            { "Left Ctrl + X: time down", game::editor_keys::X, true, &game::Cell::f4_time2, 0, -1 },
        };
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.name);
            rooms::CellRecord room = sample_room(4);
            // Writes through the pointer to member, into whichever field this case steps.
            room[58].*c.field = c.from;
            write_room(5, 0, 0, room);
            mouse(1, middle(58));
            if (c.ctrl)
                hold(1, game::keys::LeftCtrl, 3);
            press(2, c.key);
            // F4 in pass 5 closes the editor, so run_editor returns with the stepped room.
            press(5, game::keys::F4);
            run_editor();
            rooms::CellRecord expected = room;
            expected[58].*c.field = c.to;
            // Comparing the whole room also proves that no other cell, and no other field of cell
            // 58, changed; the next line names the stepped value when it fails.
            EXPECT_TRUE(same_room_fields(g().cells, expected));
            EXPECT_EQ(g().cells[58].*c.field, c.to);
        }
    }

    // Three Z presses starting from 336 should give 336 + 48 = 384, then the wrap to -48, then -48
    // + 48 = 0.
    TEST_F(ValueKeys, RepeatedZRunsThroughTheRowsAndWraps)
    {
        rooms::CellRecord room {};
        room[30].t_y2 = 336;
        write_room(5, 0, 0, room);
        mouse(1, middle(30));
        for (int pass = 2; pass <= 4; ++pass)
            press(pass, game::editor_keys::Z);
        std::vector<int32_t> seen;
        press(7, game::keys::F4);
        run_editor([&](int n) {
            // The value after the press of pass n is read in pass n + 1, so passes 3 to 5 see the
            // presses of passes 2 to 4.
            if (n >= 3 && n <= 5)
                seen.push_back(g().cells[30].t_y2);
        });
        EXPECT_EQ(seen, (std::vector<int32_t> { 384, -48, 0 }));
    }

    TEST_F(ValueKeys, ACornerStepsAllFourCellsAndTwoPressesInOnePassStepNothing)
    {
        const rooms::CellRecord room = sample_room(5);
        write_room(5, 0, 0, room);
        mouse(1, corner(30)); // cells 16, 17, 29 and 30
        press(2, game::editor_keys::E);
        press(2, game::editor_keys::X);
        // Two presses counted by one query act as none, and are consumed.
        press(4, game::keys::LeftShift);
        // Because these two presses cancel, t_y1 must stay as sample_room made it; only E and X
        // show in the expected room.
        press(4, game::keys::LeftShift);
        press(7, game::keys::F4);
        run_editor();
        rooms::CellRecord expected = room;
        // A pointer on the corner steps the four cells around it once each, so xs and f4_time2
        // each rise by 1 in all four.
        for (int k : { 16, 17, 29, 30 }) {
            expected[static_cast<size_t>(k)].xs += 1;
            expected[static_cast<size_t>(k)].f4_time2 += 1;
        }
        EXPECT_TRUE(same_room_fields(g().cells, expected));
    }

    TEST_F(ValueKeys, APressWithNoCellAtThePointerChangesNothing)
    {
        const rooms::CellRecord room = sample_room(6);
        write_room(5, 0, 0, room);
        mouse(1, at_room(300, 395)); // below the room
        press(2, game::editor_keys::Z);
        press(2, game::editor_keys::E);
        // Moving onto cell 10 afterwards would show any presses still pending from pass 2 by
        // stepping that cell.
        mouse(3, middle(10));
        press(5, game::keys::F4);
        run_editor();
        EXPECT_TRUE(same_room_fields(g().cells, room)) << "the presses were consumed in pass 2";
    }

    TEST_F(ValueKeys, TheShiftThatOpenedTheEditorStepsNothing)
    {
        const rooms::CellRecord room = sample_room(7);
        write_room(5, 0, 0, room);
        // Queued for the current frame, before run_editor, so these events arrive as the editor
        // opens.
        pl::test::MouseMoveAt(pl::test::Frame(), middle(44).first, middle(44).second);
        // Left Shift and F4 pressed just before the editor opens, as the play key asks for it.
        pl::test::KeyDownAt(pl::test::Frame(), game::keys::LeftShift);
        pl::test::KeyPress(pl::test::Frame(), game::keys::F4);
        pl::KeyDown(game::keys::LeftShift); // delivered before the editor's display opens
        press(4, game::keys::F4);
        run_editor();
        EXPECT_TRUE(same_room_fields(g().cells, room));
        // The editor stays open until the F4 of pass 4; closing on the F4 that opened it would
        // give fewer presented pictures.
        EXPECT_EQ(presented(), 4) << "the F4 that asked for the editor did not close it";
    }

} // namespace
} // namespace roomeditor_test
