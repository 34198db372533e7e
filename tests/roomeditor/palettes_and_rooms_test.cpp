// The tile palettes, the room navigation and the room file of the in-game editor: picking the
// brushes, the save at the end of the palettes (byte-exact, atomic, said on standard error when
// it fails), the load on every room change, level 1's ring of rooms, and keys 9 and 0.
#include "editor_fixture.h"

#include "game/base/keys.h"

#include <sys/stat.h>

namespace roomeditor_test {
namespace {

    using Palettes = EditorTest;
    using Navigation = EditorTest;
    using RoomFile = EditorTest;

    constexpr int Space = game::keys::Space;
    constexpr int F4 = game::keys::F4;

    // The display position inside palette cell (column, row).
    std::pair<int, int> palette_cell(const game::Game& g, int column, int row, float dx = 20, float dy = 20)
    {
        return { static_cast<int>((static_cast<float>(column * 48) + dx) * g.zoom),
            static_cast<int>((static_cast<float>(row * 48) + dy) * g.zoom2) };
    }

    TEST_F(Palettes, EachPalettePicksItsBrushByItsOwnInputAndTheLastEndsInTheSave)
    {
        const rooms::CellRecord room = sample_room(8);
        write_room(5, 0, 0, room);
        g().tabf4 = 7;
        press(1, Space); // palette 1 shows from pass 1 on
        mouse(1, palette_cell(g(), 3, 2)); // frame 53
        button(1, 1, 2);
        press(3, Space); // palette 2
        press(4, F4); // no palette reads F4
        mouse(4, palette_cell(g(), 24, 16)); // past the strip's end: its last frame
        button(4, 2, 1);
        press(5, Space); // palette 3
        mouse(6, { 10, static_cast<int>(60) }); // on the line between two rows: no pick
        button(6, 3, 1);
        press(8, Space); // palette 4
        mouse(9, palette_cell(g(), 14, 3)); // frame 89 of 64: the last one
        hold(9, game::editor_keys::R, 1);
        press(10, Space); // the save, then the editor passes again
        int width_while_open = 0;
        int32_t editor_flag_in_pass_11 = -1;
        press(12, F4);
        run_editor([&](int n) {
            if (n == 11) {
                width_while_open = pl::GraphicsWidth();
                editor_flag_in_pass_11 = g().editor;
            }
        });
        EXPECT_EQ(g().tabf, 53);
        EXPECT_EQ(g().tabf3, 383) << "the left button held in palette 2 picks nothing there";
        EXPECT_EQ(g().tabf4, 7);
        EXPECT_EQ(g().tabf5, 63);
        EXPECT_TRUE(same_room_fields(g().cells, room)) << "picking paints nothing";
        EXPECT_EQ(dir().read(room_path(5, 0, 0)), rooms::room_text(room));
        // The F4 pressed in a palette is taken by the first key test after the save: the
        // editor stays open, marked as closing, until F4 comes again.
        EXPECT_EQ(width_while_open, 1280);
        EXPECT_EQ(editor_flag_in_pass_11, 0);
        EXPECT_EQ(presented(), 12);
    }

    TEST_F(Palettes, PickedBrushesPaintAndTwoSpacesInOnePassDoNotAdvance)
    {
        write_room(5, 0, 0, rooms::CellRecord {});
        press(1, Space);
        mouse(1, palette_cell(g(), 24, 17)); // palette 1 has 18 rows: its last cells repeat 431
        button(1, 1, 1);
        press(2, Space);
        press(2, Space); // consumed, still palette 1
        press(3, Space);
        for (int pass : { 4, 5, 6 })
            press(pass, Space);
        mouse(7, middle(33));
        button(8, 1, 1);
        press(10, F4);
        run_editor();
        EXPECT_EQ(g().tabf, 431);
        EXPECT_EQ(g().cells[33].f, 431);
        rooms::CellRecord saved {};
        ASSERT_TRUE(rooms::read_room_file(room_path(5, 0, 0), saved));
        EXPECT_EQ(saved[33].f, 0) << "the painting came after the save";
    }

    // A quick click (pressed and let go between two passes, never seen held) picks in each
    // palette with its own button or key; one made before the palette opened picks nothing.
    TEST_F(Palettes, AQuickClickPicksAndOneBeforeThePaletteOpensDoesNot)
    {
        write_room(5, 0, 0, rooms::CellRecord {});
        g().tabf = g().tabf3 = g().tabf4 = g().tabf5 = 40;
        mouse(0, palette_cell(g(), 3, 0));
        button(0, 1, 0); // in the room, before palette 1 opens
        press(1, Space); // palette 1
        mouse(2, palette_cell(g(), 5, 0));
        button(2, 1, 0);
        press(3, Space); // palette 2
        mouse(4, palette_cell(g(), 6, 0));
        button(4, 2, 0);
        press(5, Space); // palette 3
        mouse(6, palette_cell(g(), 7, 0));
        button(6, 3, 0);
        press(7, Space); // palette 4
        mouse(8, palette_cell(g(), 8, 0));
        hold(8, game::editor_keys::R, 0);
        press(9, Space); // the save
        press(11, F4);
        int32_t palette_one_brush_in_pass_2 = -1;
        run_editor([&](int n) {
            if (n == 2)
                palette_one_brush_in_pass_2 = g().tabf;
        });
        EXPECT_EQ(palette_one_brush_in_pass_2, 40) << "the click made in the room picked nothing";
        EXPECT_EQ(g().tabf, 5);
        EXPECT_EQ(g().tabf3, 6);
        EXPECT_EQ(g().tabf4, 7);
        EXPECT_EQ(g().tabf5, 8);
    }

    TEST_F(Navigation, RoomKeysReadTheRoomTheyLeadToAndDropUnsavedEdits)
    {
        const rooms::CellRecord a = sample_room(10), b = sample_room(11), c = sample_room(12);
        write_room(5, 0, 0, a);
        write_room(5, 1, 0, b);
        write_room(5, 1, -1, c);
        g().tabf3 = 250;
        press(2, game::editor_keys::D);
        mouse(3, middle(5));
        button(3, 2, 1);
        std::vector<int32_t> cell5;
        std::vector<int32_t> rows;
        // W and S in one pass: W moves at once, S waits for the next pass.
        press(5, game::editor_keys::W);
        press(5, game::editor_keys::S);
        press(8, F4);
        run_editor([&](int n) {
            cell5.push_back(g().cells[5].f3);
            rows.push_back(g().level_y);
            (void)n;
        });
        EXPECT_EQ(g().level_x, 1);
        EXPECT_EQ(g().level_y, 0);
        EXPECT_TRUE(same_room_fields(g().cells, b)) << "the painted cell was read over";
        // One entry per present: frames 0 and 1 show room a; in frame 2 D drops its pass and
        // room b is shown; frame 3 paints cell 5; in frame 5 W drops its pass (room c read),
        // S drops the next (room b read again), and the third pass of the frame shows b.
        ASSERT_EQ(cell5.size(), 8u);
        EXPECT_EQ(cell5[0], a[5].f3);
        EXPECT_EQ(cell5[2], b[5].f3);
        EXPECT_EQ(cell5[3], 250);
        EXPECT_EQ(cell5[4], 250);
        EXPECT_EQ(cell5[5], b[5].f3);
        EXPECT_EQ(rows, std::vector<int32_t>(rows.size(), 0)) << "no pass was presented in row -1";
    }

    TEST_F(Navigation, OnlyLevelOneWrapsItsColumns)
    {
        struct Case {
            int level, x, y, key, to_x, to_y;
        } cases[] = {
            { 1, 0, 0, game::editor_keys::A, 20, 0 },
            { 1, 20, 0, game::editor_keys::D, 0, 0 },
            { 2, 0, 0, game::editor_keys::A, -1, 0 },
            { 2, 20, 0, game::editor_keys::D, 21, 0 },
            { 1, 3, 0, game::editor_keys::W, 3, -1 },
            { 4, 3, 25, game::editor_keys::S, 3, 26 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.x) + " key " + std::to_string(c.key));
            g().l = c.level;
            g().level_x = c.x;
            g().level_y = c.y;
            press(1, c.key);
            press(3, F4);
            run_editor();
            EXPECT_EQ(g().level_x, c.to_x);
            EXPECT_EQ(g().level_y, c.to_y);
        }
    }

    TEST_F(Navigation, ARoomWithoutAFileKeepsTheCellsAndTheSaveGivesItOne)
    {
        const rooms::CellRecord a = sample_room(13);
        write_room(5, 0, 0, a);
        std::vector<bool> missing_text;
        press(2, game::editor_keys::S);
        for (int pass : { 4, 5, 6, 7, 8 })
            press(pass, Space);
        press(11, F4);
        run_editor([&](int n) {
            if (n == 1 || n == 3) {
                bool shown = false;
                for (const auto& d : pl::test::Draws())
                    shown = shown || (d.kind == pl::test::DrawCall::Text && d.text == "net faila");
                missing_text.push_back(shown);
            }
            pl::test::RecordDraws(true);
        });
        EXPECT_EQ(missing_text, (std::vector<bool> { false, true }));
        EXPECT_EQ(g().level_y, 1);
        EXPECT_TRUE(same_room_fields(g().cells, a));
        EXPECT_EQ(dir().read(room_path(5, 0, 1)), rooms::room_text(a));
    }

    TEST_F(RoomFile, GoingThroughThePalettesWritesBackTheRoomReadByteForByte)
    {
        const rooms::CellRecord room = sample_room(14);
        write_room(5, 0, 0, room);
        const std::string before = dir().read(room_path(5, 0, 0));
        for (int pass : { 1, 2, 3, 4, 5 })
            press(pass, Space);
        press(7, F4);
        run_editor();
        EXPECT_EQ(dir().read(room_path(5, 0, 0)), before);

        // A room kept with LF ends, a hexadecimal value and lines past the 832nd comes back in
        // the game's own text: decimal, CR LF, 832 lines.
        std::string text = "$1F\n-48\n+7\n";
        for (int i = 4; i <= 840; ++i)
            text += std::to_string(i) + "\n";
        dir().write(room_path(5, 0, 0), text);
        for (int pass : { 1, 2, 3, 4, 5 })
            press(pass, Space);
        press(7, F4);
        run_editor();
        const std::string written = dir().read(room_path(5, 0, 0));
        rooms::CellRecord expected {};
        rooms::read_room_text(text, expected);
        EXPECT_EQ(written, rooms::room_text(expected));
        EXPECT_EQ(written.substr(0, 11), "31\r\n-48\r\n7\r");
        rooms::CellRecord back {};
        ASSERT_TRUE(rooms::read_room_file(room_path(5, 0, 0), back));
        EXPECT_TRUE(same_room_fields(back, g().cells));
    }

    TEST_F(RoomFile, KeysNineAndZeroChangeTheLevelOnlyAndAFailedSaveSaysSo)
    {
        const rooms::CellRecord room = sample_room(15);
        write_room(5, 0, 0, room);
        dir().write(room_path(4, 0, 0), rooms::room_text(sample_room(16)));
        // 9: level 4, whose room is not read; the save writes level 5's cells there.
        press(1, game::keys::Digit0 + 9);
        for (int pass : { 2, 3, 4, 5, 6 })
            press(pass, Space);
        press(8, F4);
        run_editor();
        EXPECT_EQ(g().l, 4);
        EXPECT_TRUE(same_room_fields(g().cells, room));
        EXPECT_EQ(dir().read(room_path(4, 0, 0)), rooms::room_text(room));

        // 0 twice: level 6, which has no folder. The save fails, says so, and the editor runs on.
        press(1, game::keys::Digit0);
        press(2, game::keys::Digit0);
        for (int pass : { 3, 4, 5, 6, 7 })
            press(pass, Space);
        press(10, F4);
        testing::internal::CaptureStderr();
        run_editor();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g().l, 6);
        EXPECT_FALSE(dir().exists("level6"));
        EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
        EXPECT_NE(said.find("x0y0.txt"), std::string::npos) << said;
        EXPECT_EQ(presented(), 10);
    }

    // A room file made read-only is not replaced by the editor's save: the file keeps its bytes
    // and its permissions, and the editor's status line says why, in words, until a save is made.
    TEST_F(RoomFile, AReadOnlyRoomFileIsKeptAndTheStatusLineSaysWhy)
    {
        const rooms::CellRecord room = sample_room(17);
        write_room(5, 0, 0, room);
        const std::string path = (dir().path() / room_path(5, 0, 0)).string();
        const std::string before = dir().read(room_path(5, 0, 0));
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        g().cells[40].f = 7; // an edit the file does not hold
        std::vector<bool> told;
        auto watch = [&](int n) {
            bool shown = false;
            for (const auto& d : pl::test::Draws())
                shown = shown
                    || (d.kind == pl::test::DrawCall::Text && d.text == "Room not saved: the file is read-only");
            told.push_back(shown);
            pl::test::RecordDraws(true);
        };
        for (int pass : { 1, 2, 3, 4, 5 })
            press(pass, Space);
        press(8, F4);
        testing::internal::CaptureStderr();
        run_editor(watch);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g().save_failure, "Room not saved: the file is read-only");
        ASSERT_GE(told.size(), 3u);
        EXPECT_FALSE(told.front()) << "nothing told before the save";
        // An idle pass draws nothing (the window keeps showing the line), so the line is looked
        // for in the passes after the save.
        EXPECT_NE(std::find(told.begin(), told.end(), true), told.end()) << "told after it";
        EXPECT_EQ(dir().read(room_path(5, 0, 0)), before);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);

        // Writable again: the next save is made, and the status line says nothing more.
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        for (int pass : { 1, 2, 3, 4, 5 })
            press(pass, Space);
        press(8, F4);
        run_editor();
        EXPECT_EQ(g().save_failure, "");
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "the replaced file keeps its permissions";
    }

} // namespace
} // namespace roomeditor_test
