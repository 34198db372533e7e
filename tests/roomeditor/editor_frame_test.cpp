// The in-game editor as a step of the game: opened by Left Shift and F4 in play, its own
// 1280 by 1056 display with the editor's plane-4 strip, what a pass draws, the toggle keys, and
// the return to the game's window with the edited cells in memory.
#include "editor_fixture.h"

#include "game/base/keys.h"
#include "game/shell/frame_loop.h"

#include <algorithm>

namespace roomeditor_test {
namespace {

    using EditorFrame = EditorTest;

    struct Drawn {
        int grid = 0; // grid pictures
        int plane4 = 0; // plane-4 pictures
        std::vector<pl::test::DrawCall> texts;
        std::vector<pl::test::DrawCall> plane3;
    };

    Drawn drawn(const game::Game& g)
    {
        Drawn d;
        for (const auto& c : pl::test::Draws()) {
            if (c.kind == pl::test::DrawCall::Text)
                d.texts.push_back(c);
            else if (c.kind == pl::test::DrawCall::Image && c.handle == g.r)
                ++d.grid;
            else if (c.kind == pl::test::DrawCall::Image && c.handle == g.tab5)
                ++d.plane4;
            else if (c.kind == pl::test::DrawCall::Image && c.handle == g.tab4)
                d.plane3.push_back(c);
        }
        return d;
    }

    bool has_text(const Drawn& d, const std::string& text, float x, float y)
    {
        return std::any_of(d.texts.begin(), d.texts.end(), [&](const pl::test::DrawCall& c) {
            return c.text == text && std::abs(c.x - x) < 0.01f && std::abs(c.y - y) < 0.01f;
        });
    }

    TEST_F(EditorFrame, APassDrawsThePlanesGridAndValuesAndKeysOneAndTwoToggleThem)
    {
        rooms::CellRecord room {};
        room[15].t_y2 = -48;
        room[15].f4 = 40;
        write_room(5, 0, 0, room);
        g().cells[15].x = 24; // the object stands half a cell to the right
        std::vector<Drawn> passes;
        press(2, game::keys::Digit0 + 1);
        press(3, game::keys::Digit0 + 2);
        press(4, game::keys::Digit0 + 1);
        press(4, game::keys::Digit0 + 1); // two presses in one query: the grid stays off
        press(6, game::keys::F4);
        pl::test::RecordDraws(true);
        run_editor([&](int) {
            passes.push_back(drawn(g()));
            pl::test::RecordDraws(true);
        });
        ASSERT_EQ(passes.size(), 6u);
        const float zx = g().zoom, zy = g().zoom2;
        // The first pass draws the room in full, and so does each pass that changes what it shows.
        EXPECT_EQ(passes[0].grid, 104);
        EXPECT_EQ(passes[2].grid, 0);
        EXPECT_EQ(passes[0].plane4, 104) << "every cell of plane 4, value 0 included";
        // The values of cell 15 (column 2, row 2), ten room pixels apart; gone after key 2.
        EXPECT_TRUE(has_text(passes[0], "-48", 48 * zx, (48 + 10) * zy));
        EXPECT_TRUE(has_text(passes[0], "0", 48 * zx, (48 + 30) * zy));
        EXPECT_FALSE(has_text(passes[3], "-48", 48 * zx, (48 + 10) * zy));
        EXPECT_EQ(passes[3].texts.size(), 7u + 8u) << "labels under the scale, the room labels after the keys";
        // The labels: first under the scale, then again at display pixels with the respawn room.
        EXPECT_TRUE(has_text(passes[3], "level_X", 1 * zx, 1 * zy));
        EXPECT_TRUE(has_text(passes[3], "Editor mode", 1 * zx, 384 * zy));
        EXPECT_TRUE(has_text(passes[3], "level_X", 0, 0));
        EXPECT_TRUE(has_text(passes[3], "5", 55, 20));
        const auto object = std::find_if(passes[0].plane3.begin(), passes[0].plane3.end(),
            [](const pl::test::DrawCall& c) { return c.frame == 40; });
        ASSERT_NE(object, passes[0].plane3.end());
        EXPECT_FLOAT_EQ(object->x, (48 + 24) * zx);
        EXPECT_FLOAT_EQ(object->y, 48 * zy);
        EXPECT_FLOAT_EQ(object->scaleX, zx);
        EXPECT_EQ(object->blend, pl::MASKBLEND) << "the editor's display keeps masked drawing";
        EXPECT_EQ(g().setka, 0);
        EXPECT_EQ(g().teleport_cifri, 0);
    }

    // A pass that would present what the window shows draws nothing and shows that frame
    // again; the room picture it kept is copied back while only the pointer moves. Against a
    // run in which every pass draws the room anew (a fresh grid picture each pass makes every
    // kept picture stand for the old one), every presented pass is the same picture: through
    // idle passes, pointer moves, painting, a value key, the overlay keys and room changes taken
    // in idle passes and in busy ones.
    TEST_F(EditorFrame, KeptAndSkippedPicturesShowWhatDrawingEveryPassAnewShows)
    {
        // The top-left cells of the room to the east draw no picture in any plane: what the back
        // buffer holds under the labels shows.
        rooms::CellRecord near = sample_room(4);
        for (int k : { 1, 2 })
            near[k] = {};
        for (int k : { 1, 2 })
            near[k].f = 500;
        write_room(5, 0, 0, sample_room(3));
        write_room(5, 1, 0, near);
        write_room(5, 2, 0, sample_room(5));
        g().tabf = 7;
        std::vector<std::vector<uint32_t>> shown[2];
        std::vector<size_t> drawn[2]; // draws logged per pass
        for (int anew = 0; anew < 2; ++anew) {
            g().level_x = 0;
            g().setka = 1;
            g().teleport_cifri = 1;
            mouse(0, { 5, 5 });
            mouse(1, middle(20));
            button(4, 1, 2); // plane 1 of cell 20 painted in passes 4 and 5
            mouse(6, middle(21));
            press(8, game::keys::Digit0 + 1);
            press(10, game::keys::Digit0 + 2);
            press(13, game::editor_keys::E); // a value stepped in the pass that leaves the room
            press(13, game::editor_keys::D); // the room left in an idle pass
            mouse(15, middle(40));
            press(16, game::editor_keys::D); // and in a pass whose pointer moved
            mouse(16, middle(41));
            mouse(17, { 300, 700 }); // below the room, where no plane covers what was there
            mouse(18, { 600, 700 });
            press(18, game::keys::Digit0 + 1); // with a pass that draws the room anew
            press(20, game::keys::F4);
            pl::test::RecordDraws(true);
            run_editor([&](int) {
                shown[anew].push_back(pl::test::Presented());
                drawn[anew].push_back(pl::test::Draws().size());
                pl::test::RecordDraws(true);
                if (anew == 1)
                    fresh_grid_picture();
            });
            pl::test::RecordDraws(false);
        }
        ASSERT_EQ(shown[0].size(), 20u);
        ASSERT_EQ(shown[1].size(), shown[0].size());
        for (size_t pass = 0; pass < shown[0].size(); ++pass)
            EXPECT_TRUE(shown[0][pass] == shown[1][pass]) << "pass " << pass;
        EXPECT_FALSE(shown[0][3] == shown[0][6]) << "the painted cell shows";
        EXPECT_FALSE(shown[0][7] == shown[0][8]) << "the grid goes";
        EXPECT_FALSE(shown[0][12] == shown[0][13]) << "the next room shows";
        // The pointer that has left leaves no trace: the pass drew onto a cleared back buffer.
        auto black_at = [&](size_t pass, int x0, int y0) {
            for (int y = y0; y < y0 + 40; ++y)
                for (int x = x0; x < x0 + 40; ++x)
                    if (shown[0][pass][static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] != 0xFF000000u)
                        return false;
            return true;
        };
        EXPECT_FALSE(black_at(17, 300, 700));
        EXPECT_TRUE(black_at(18, 300, 700));
        for (size_t pass : { 2u, 3u, 7u, 11u, 12u, 19u })
            EXPECT_EQ(drawn[0][pass], 0u) << "idle pass " << pass << " draws nothing";
        EXPECT_GT(drawn[1][3], 400u) << "every pass of the other run draws the room";
    }

    // While idle the editor still takes every key: each pass polls the input.
    TEST_F(EditorFrame, AnIdleEditorStillTakesKeysEveryPass)
    {
        write_room(5, 0, 0, sample_room(3));
        g().setka = 1;
        mouse(0, middle(30));
        press(30, game::keys::Digit0 + 1);
        press(31, game::keys::Digit0 + 1);
        press(40, game::keys::F4);
        std::vector<int> setka;
        std::vector<std::vector<uint32_t>> shown;
        run_editor([&](int) {
            setka.push_back(g().setka);
            shown.push_back(pl::test::Presented());
        });
        ASSERT_EQ(setka.size(), 40u);
        EXPECT_EQ(setka[29], 1);
        EXPECT_EQ(setka[30], 0);
        EXPECT_EQ(setka[31], 1);
        EXPECT_FALSE(shown[29] == shown[30]) << "the grid goes at once";
        EXPECT_TRUE(shown[29] == shown[31]) << "and comes back";
    }

    struct Loop {
        std::vector<std::pair<int, int>> sizes; // the display at every present
        std::vector<int32_t> tab5;
        int stop_after = 0;
        int frames = 0;
    };
    Loop loop;

    void on_flip(int, void*)
    {
        loop.sizes.emplace_back(pl::GraphicsWidth(), pl::GraphicsHeight());
        if (++loop.frames >= loop.stop_after)
            throw loop;
    }

    TEST_F(EditorFrame, ShiftF4InPlayOpensTheEditorAndF4ReturnsToTheGameWithTheEditedCells)
    {
        const rooms::CellRecord room = sample_room(20);
        write_room(5, 0, 0, room);
        game::FrameSteps steps;
        steps.room_step = [](game::Game&) { return game::RoomStep::Continue; };
        steps.room_step_after_capture = [](game::Game&) {};
        steps.jump_step = [](game::Game&) {};
        steps.room_loader = [](game::Game&) {};
        steps.room_entry_setup = [](game::Game&) {};
        steps.weapon_step = [](game::Game&) {};
        steps.cell_pass = [](game::Game&) {};
        steps.draw_room = [](game::Game&) {};
        steps.draw_hero_shots = [](game::Game&) {};
        steps.hero_step = [](game::Game&) { return game::HeroStep::Continue; };
        steps.draw_foreground = [](game::Game&) {};
        steps.transition_capture = [](game::Game&) { return false; };
        steps.hero_picture = [](game::Game&) {};
        steps.hero_overlays = [](game::Game&) {};
        steps.pickups = [](game::Game&) {};
        steps.heads_up = [](game::Game&) {};
        const pl::Image game_strip = g().tab5;
        g().Delay1 = 0;

        // Frames: 0 play, 1 play with Left Shift + F4, 2 play and the editor opens in it.
        const int f = pl::test::Frame();
        pl::test::KeyDownAt(f + 1, game::keys::LeftShift);
        pl::test::KeyPress(f + 1, game::keys::F4);
        g().tabf3 = 123;
        pl::test::MouseMoveAt(f + 3, middle(70).first, middle(70).second);
        pl::test::MouseButtonAt(f + 3, 2, true);
        pl::test::MouseButtonAt(f + 4, 2, false);
        pl::test::KeyPress(f + 5, game::editor_keys::D); // room (1, 0) has no file
        pl::test::KeyPress(f + 7, game::keys::F4);
        loop = {};
        loop.stop_after = 10;
        pl::test::OnFlip(on_flip, nullptr);
        try {
            game::play(g(), steps);
        } catch (const Loop&) {
        }
        pl::test::OnFlip(nullptr, nullptr);

        const std::vector<std::pair<int, int>> game_size(2, { 640, 480 }), editor_size(5, { 1280, 1056 });
        ASSERT_EQ(loop.sizes.size(), 10u);
        EXPECT_EQ(std::vector(loop.sizes.begin(), loop.sizes.begin() + 2), game_size);
        EXPECT_EQ(std::vector(loop.sizes.begin() + 2, loop.sizes.begin() + 7), editor_size);
        EXPECT_EQ(loop.sizes[7], std::make_pair(640, 480)) << "the frame of the closing goes on in the game's window";
        EXPECT_EQ(g().editor, 0);
        EXPECT_EQ(g().editor_load, 0);
        EXPECT_EQ(g().level_x, 1);
        EXPECT_EQ(pl::GetBlend(), pl::ALPHABLEND);
        EXPECT_NE(g().tab5, game_strip) << "the game's plane-4 strip is loaded again";
        EXPECT_EQ(pl::ImageFrames(g().tab5), 64);
        rooms::CellRecord expected = room;
        expected[70].f3 = 123;
        EXPECT_TRUE(same_room_fields(g().cells, expected)) << "the edited cells stay in memory for the game";
        EXPECT_EQ(g().cells[70].t_y1, room[70].t_y1) << "the Left Shift that opened the editor stepped nothing";
        EXPECT_EQ(dir().read(room_path(5, 0, 0)), rooms::room_text(room)) << "closing writes nothing";
    }

} // namespace
} // namespace roomeditor_test
