// The tile palettes: arrow keys and edge scroll with their bounds, the pick after scrolling,
// the capped frames, and the overlays over room and palettes with the pointer square's colours.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

#include <algorithm>

namespace editor_test {
namespace {

    using namespace editor;

    void restart(Editor& e)
    {
        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
        e = Editor {};
    }

    size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

    TEST_F(EditorTest, ArrowKeysScrollPaletteOneWithinItsBounds)
    {
        struct Case {
            const char* name;
            int sx, sy;
            std::vector<int> keys;
            int end_x, end_y;
        } cases[] = {
            { "right", 0, 0, { KEY_RIGHT }, -48, 0 },
            { "right at the bound", -576, 0, { KEY_RIGHT }, -576, 0 },
            { "left at 0", 0, 0, { KEY_LEFT }, 0, 0 },
            { "down at the bound", 0, -384, { KEY_DOWN }, 0, -384 },
            { "up at 0", 0, 0, { KEY_UP }, 0, 0 },
            { "down then up then down", 0, 0, { KEY_DOWN, KEY_UP, KEY_DOWN }, 0, -48 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            restart(e());
            e().slide_x = c.sx;
            e().slide_y = c.sy;
            menu(MENU_EDITORPLAN1);
            for (int k : c.keys)
                tap(k);
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(e().slide_x, c.end_x);
            EXPECT_EQ(e().slide_y, c.end_y);
        }
        // Two presses counted before one query scroll nothing.
        restart(e());
        menu(MENU_EDITORPLAN1);
        pl::gui::test::PostKey(KEY_RIGHT, true);
        pl::gui::test::PostKey(KEY_RIGHT, false);
        tap(KEY_RIGHT);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().slide_x, 0);
    }

    TEST_F(EditorTest, PalettesTwoAndThreeTakeArrowsOnlyInAMouseMovePass)
    {
        menu(MENU_EDITORPLAN2);
        tap(KEY_RIGHT);
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().slide2_x, 0);

        restart(e());
        menu(MENU_EDITORPLAN3);
        tap(KEY_RIGHT);
        move(300, 200);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().slide3_x, -48);
        EXPECT_EQ(e().slide_x, 0);
        EXPECT_EQ(e().slide2_x, 0);
    }

    TEST_F(EditorTest, EdgeScrollRepeatsWithoutEventsUntilTheBound)
    {
        struct Case {
            int x, y;
            int end_x, end_y;
            size_t passes_without_wait;
        } cases[] = {
            { 597, 200, -576, 0, 12 },
            { 596, 200, 0, 0, 0 },
            { 300, 369, 0, -384, 8 },
            { 300, 368, 0, 0, 0 },
            { 600, 380, -576, -384, 12 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            restart(e());
            menu(MENU_EDITORPLAN1);
            move(c.x, c.y);
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(e().slide_x, c.end_x);
            EXPECT_EQ(e().slide_y, c.end_y);
            // Only the two events are printed: the scrolling passes skip the wait and present
            // once each; the last pass presents once before the script's end.
            EXPECT_EQ(lines(out()), 2u);
            EXPECT_EQ(pl::test::Frame(), static_cast<int>(2 * 2 + 1 + c.passes_without_wait));
        }
        // Back at the left band the palette scrolls home; the top band likewise.
        restart(e());
        e().slide_x = -96;
        e().slide_y = -48;
        menu(MENU_EDITORPLAN1);
        move(15, 15);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().slide_x, 0);
        EXPECT_EQ(e().slide_y, 0);
        // Palette 4 never scrolls.
        restart(e());
        menu(MENU_EDITORPLAN4);
        tap(KEY_RIGHT);
        move(600, 380);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().slide_x | e().slide_y | e().slide2_x | e().slide3_x, 0);
    }

    TEST_F(EditorTest, APickAfterScrollingAndTheCappedFrames)
    {
        struct Case {
            int palette;
            int sx, sy;
            int x, y;
            int frame;
        } cases[] = {
            { 1, -48, 0, 24, 24, 1 }, // one column scrolled: palette cell 1
            { 2, -576, -336, 600, 24, 199 }, // row 7, column 24: palette cell 199
            { 3, -576, -384, 600, 360, 383 }, // row 15, column 24: cell 399 shows 383
            { 4, 0, 0, 24 + 48 * 5, 24 + 48 * 4, 63 }, // row 4 of palette 4 shows frame 63
            { 4, 0, 0, 24 + 48 * 12, 24 + 48 * 2, 62 },
            { 1, 0, 0, 48, 24, -1 }, // on a palette cell's left column: no pick
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.palette) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
            restart(e());
            int32_t* offsets[5][2] = { {}, { &e().slide_x, &e().slide_y }, { &e().slide2_x, &e().slide2_y },
                { &e().slide3_x, &e().slide3_y }, {} };
            if (c.palette < 4) {
                *offsets[c.palette][0] = c.sx;
                *offsets[c.palette][1] = c.sy;
            }
            e().tabf = e().tabf3 = e().tabf4 = e().tabf5 = -1;
            menu(MENU_EDITORPLAN1 + c.palette - 1);
            pl::gui::test::PostButton(1, true);
            pl::gui::test::PostMouse(c.x, c.y);
            idle(); // not a mouse move: no edge scroll in this pass
            left(false);
            EXPECT_EQ(run(), -1);
            const int32_t brushes[5] = { 0, e().tabf, e().tabf3, e().tabf4, e().tabf5 };
            EXPECT_EQ(brushes[c.palette], c.frame);
            EXPECT_EQ(e().ed_mode, c.frame < 0 ? c.palette : 0);
            if (c.frame >= 0) {
                EXPECT_EQ(e().m_mode, c.palette - 1);
            }
        }
    }

    // A quick click, pressed and let go before the pass that draws the palette, picks in each
    // palette; one made in the room before the palette opened picks nothing.
    TEST_F(EditorTest, AQuickClickPicksAndOneBeforeThePaletteOpensDoesNot)
    {
        const auto click = [](int x, int y) {
            pl::gui::test::PostMouse(x, y);
            pl::gui::test::PostButton(1, true);
            pl::gui::test::PostButton(1, false);
            idle();
        };
        for (int palette = 1; palette <= 4; ++palette)
            for (const bool in_room : { true, false }) {
                SCOPED_TRACE(std::to_string(palette) + (in_room ? ", clicked in the room" : ", clicked in it"));
                restart(e());
                e().tabf = e().tabf3 = e().tabf4 = e().tabf5 = -1;
                if (in_room)
                    click(3 * 48 + 24, 24);
                menu(MENU_EDITORPLAN1 + palette - 1);
                idle();
                if (!in_room)
                    click(2 * 48 + 24, 24);
                EXPECT_EQ(run(), -1);
                const int32_t brushes[5] = { 0, e().tabf, e().tabf3, e().tabf4, e().tabf5 };
                EXPECT_EQ(brushes[palette], in_room ? -1 : 2);
                EXPECT_EQ(e().ed_mode, in_room ? palette : 0);
            }
    }

    TEST_F(EditorTest, TheHeldButtonThatPickedPaintsNothingUntilLetGo)
    {
        menu(MENU_EDITORPLAN1);
        pl::gui::test::PostButton(1, true);
        move(2 * 48 + 24, 24); // picks frame 2
        move(312, 72); // still held, now over a room cell
        move(360, 72);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().tabf, 2);
        EXPECT_FALSE(exists("level0/x0y0.txt"));
        EXPECT_EQ(e().pick_release, 1);

        restart(e());
        menu(MENU_EDITORPLAN1);
        pl::gui::test::PostButton(1, true);
        move(2 * 48 + 24, 24);
        left(false);
        pl::gui::test::PostButton(1, true);
        move(312, 72);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().cells[20].f, 2);
        EXPECT_TRUE(exists("level0/x0y0.txt"));

        // Nor does it pick in a palette opened while it is still held; a new press does.
        restart(e());
        menu(MENU_EDITORPLAN1);
        pl::gui::test::PostButton(1, true);
        move(2 * 48 + 24, 24);
        pl::gui::test::PostMouse(5 * 48 + 24, 24);
        menu(MENU_EDITORPLAN2); // still held over palette cell 5
        idle();
        left(false);
        pl::gui::test::PostMouse(7 * 48 + 24, 24);
        pl::gui::test::PostButton(1, true);
        idle();
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(e().tabf, 2);
        EXPECT_EQ(e().tabf3, 7);
        EXPECT_EQ(e().ed_mode, 0);
        EXPECT_EQ(e().m_mode, 1);
    }

    TEST_F(EditorTest, OverlaysAndThePointerSquaresColours)
    {
        rooms::CellRecord room = numbered_room(6);
        room[20].t_y2 = -48;
        write("level0/x0y0.txt", rooms::room_text(room));
        button(6); // grid
        button(7); // value numbers
        move(312, 72);
        pl::gui::test::PostButton(2, true);
        pl::gui::test::PostButton(2, false);
        idle();
        EXPECT_EQ(run([] { pl::test::RecordDraws(true); }), -1);
        EXPECT_EQ(e().tx_mode, 1);

        // The last drawing of the run: from its last clear on, the draws after the room view.
        const std::vector<pl::test::DrawCall> draws = pl::test::Draws();
        size_t start = draws.size();
        int grid = 0;
        std::vector<pl::test::DrawCall> texts;
        for (size_t n = draws.size(); n-- > 0;) {
            const auto& d = draws[n];
            if (d.kind == pl::test::DrawCall::Image && d.handle == e().tab && d.x == 0 && d.y == 0) {
                start = n;
                break;
            }
        }
        for (size_t n = start; n < draws.size(); ++n) {
            const auto& d = draws[n];
            if (d.kind == pl::test::DrawCall::Image && d.handle == e().r)
                ++grid;
            if (d.kind == pl::test::DrawCall::Text)
                texts.push_back(d);
        }
        EXPECT_EQ(grid, 104);
        ASSERT_EQ(texts.size(), 4u * 104 + 4);
        // Value numbers run by run, column by column: the first is cell 1's t_y1, the second
        // cell 14's.
        EXPECT_EQ(texts[0].text, std::to_string(room[1].t_y1));
        EXPECT_EQ(texts[1].text, std::to_string(room[14].t_y1));
        EXPECT_EQ(texts[1].y, 48);
        EXPECT_EQ(texts[104].y, 10);
        for (int n = 0; n < 416; ++n)
            EXPECT_EQ(texts[n].r + texts[n].g + texts[n].b, 765) << n;
        // The square's lines: the edited parameter white, the others red.
        const int32_t square[4] = { room[20].t_y1, -48, room[20].xs, room[20].f4_time2 };
        for (int line = 0; line < 4; ++line) {
            const auto& t = texts[416 + line];
            EXPECT_EQ(t.text, std::to_string(square[line]));
            EXPECT_EQ(t.x, 288);
            EXPECT_EQ(t.y, 48 + 10 * line);
            EXPECT_EQ(t.r, 255);
            EXPECT_EQ(t.g, line == 1 ? 255 : 0);
        }
        int r = 0, g = 0, b = 0;
        pl::GetColor(r, g, b);
        EXPECT_EQ(r + g + b, 765);
    }

} // namespace
} // namespace editor_test
