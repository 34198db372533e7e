// Room exits at the edges, the direction change with the level-1 wrap, the bottom rules of
// levels 7 and 16, the developer room keys, and the slide and dissolve transitions.
#include "rooms_fixture.h"

#include <cmath>

namespace rooms_test {
namespace {

    class RoomExits : public RoomsTest {
    protected:
        void SetUp() override
        {
            g.l = 2;
            g.level_x = 5;
            g.level_y = 5;
        }
    };

    TEST_F(RoomExits, ExitTableAtItsCorners)
    {
        struct Case {
            int l, x, y, xpos, ypos;
            int want_xpos, want_ypos, want_x, want_y, want_death;
            bool changes;
        };
        const Case cases[] = {
            // Inside the play field, on the very edges: no exit.
            { 2, 5, 5, 592, 346, 592, 346, 5, 5, 0, false },
            { 2, 5, 5, -16, 346, -16, 346, 5, 5, 0, false },
            // Right and left edges.
            { 2, 5, 5, 593, 100, -16, 100, 6, 5, 0, true },
            { 2, 5, 5, -17, 100, 592, 100, 4, 5, 0, true },
            // Bottom.
            { 2, 5, 5, 300, 347, 300, -28, 5, 6, 0, true },
            // The corners go diagonally, not right (or left) and then down.
            { 2, 5, 5, 593, 347, -16, -28, 6, 6, 0, true },
            { 2, 5, 5, -17, 347, 592, -28, 4, 6, 0, true },
            // Right edge just above the bottom: only the side exit.
            { 2, 5, 5, 593, 346, -16, 346, 6, 5, 0, true },
            // Level 1 is a ring of columns 0..20; other levels are not.
            { 1, 0, 3, -17, 100, 592, 100, 20, 3, 0, true },
            { 1, 20, 3, 593, 100, -16, 100, 0, 3, 0, true },
            { 1, 0, 3, -17, 347, 592, -28, -1, 4, 0, true }, // the down-left exit does not wrap
            { 2, 0, 3, -17, 100, 592, 100, -1, 3, 0, true },
            { 2, 20, 3, 593, 100, -16, 100, 21, 3, 0, true },
            // Level 7: below y 322 kills, except in column 17 outside row 1, where it leads down.
            { 7, 5, 5, 300, 323, 300, 323, 5, 5, 1, false },
            { 7, 17, 1, 300, 323, 300, 323, 17, 1, 1, false },
            { 7, 17, 2, 300, 323, 300, -28, 17, 3, 0, true },
            { 7, 17, 2, 300, 322, 300, 322, 17, 2, 0, false },
            // Level 7, a side exit low down is followed by the bottom rule in the same frame.
            { 7, 16, 2, 593, 330, -16, 330, 17, 2, 1, true },
            // Level 16: down from rows 0 and 1 (and above), death in row 2, nothing below.
            { 16, 4, 1, 300, 323, 300, -28, 4, 2, 0, true },
            { 16, 4, -3, 300, 323, 300, -28, 4, -2, 0, true },
            { 16, 4, 2, 300, 323, 300, 323, 4, 2, 1, false },
            { 16, 4, 3, 300, 400, 300, 400, 4, 3, 0, false },
            // Level 16, right exit at y 330 from row 1: the bottom rule replaces it by "down".
            { 16, 4, 1, 593, 330, -16, -28, 4, 2, 0, true },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE("level " + std::to_string(c.l) + " room " + std::to_string(c.x) + "," + std::to_string(c.y)
                + " hero " + std::to_string(c.xpos) + "," + std::to_string(c.ypos));
            g.l = c.l;
            g.level_x = c.x;
            g.level_y = c.y;
            g.xpos = c.xpos;
            g.ypos = c.ypos;
            g.death = 0;
            g.new_xy = 0;
            g.new_xy2 = 0;
            g.Load = 0;
            EXPECT_FALSE(frame());
            EXPECT_EQ(g.xpos, c.want_xpos);
            EXPECT_EQ(g.ypos, c.want_ypos);
            EXPECT_EQ(g.level_x, c.want_x);
            EXPECT_EQ(g.level_y, c.want_y);
            EXPECT_EQ(g.death, c.want_death);
            EXPECT_EQ(g.level_XY, 0);
            // A room change reads the new room and runs its entry (new_xy 1 -> 2 -> 3 -> 0).
            EXPECT_EQ(g.Load, 0);
            EXPECT_EQ(g.new_xy, 0);
            EXPECT_EQ(state_exists(game::kStateFolder1, c.x, c.y), c.changes);
            std::filesystem::remove_all(dir.path() / game::kStateFolder1);
        }
    }

    TEST_F(RoomExits, DeveloperRoomKeys)
    {
        struct Case {
            std::vector<int> keys;
            int want_x, want_y;
        };
        const Case cases[] = {
            { { 87 }, 5, 4 },
            { { 83 }, 5, 6 },
            { { 65 }, 4, 5 },
            { { 68 }, 6, 5 },
            { { 87, 87 }, 5, 4 }, // any number of presses
            { { 68, 87 }, 6, 5 }, // the last of W, S, A, D in that order decides
            { { 65, 83 }, 4, 5 },
        };
        g.knopki = 1;
        g.scroll = 1; // no transition even so
        g.alpha2 = 1;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys.size());
            g.level_x = 5;
            g.level_y = 5;
            g.xpos = 200;
            g.ypos = 100;
            for (int k : c.keys)
                pl::test::KeyPress(pl::test::Frame(), k);
            EXPECT_FALSE(frame());
            EXPECT_EQ(g.level_x, c.want_x);
            EXPECT_EQ(g.level_y, c.want_y);
            EXPECT_EQ(g.xpos, 200);
            EXPECT_EQ(g.ypos, 100);
            EXPECT_EQ(g.ikranx, 0);
            EXPECT_EQ(g.alpha1, 0.0f);
            EXPECT_TRUE(state_exists(game::kStateFolder2, 5, 5));
        }
        // With the developer keys off the presses stay pending.
        g.knopki = 0;
        pl::test::KeyPress(pl::test::Frame(), 87);
        frame();
        EXPECT_EQ(g.level_y, 5);
        EXPECT_EQ(pl::KeyHit(87), 1);
    }

    TEST_F(RoomExits, SlideFrameCounts)
    {
        struct Case {
            const char* what;
            int xpos, ypos;
            int frames;
            std::vector<int> first, last; // offsets after the first and the last frames
        };
        const Case cases[] = {
            { "right", 600, 100, 22, { 574, 526, 480 }, { 16, 4, 2, 0 } },
            { "left", -20, 100, 24, { -575, -528 }, { 0 } },
            { "down", 300, 350, 16, { 330, 294 }, { 0 } },
        };
        g.scroll = 1;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            g.xpos = c.xpos;
            g.ypos = c.ypos;
            EXPECT_TRUE(frame()); // capture frame
            EXPECT_TRUE(dir.exists("screen"));
            std::vector<int> offsets;
            for (int i = 0; i < 40 && (offsets.empty() || g.ikranx != 0 || g.ikrany != 0); ++i) {
                EXPECT_FALSE(frame());
                offsets.push_back(c.ypos > 346 ? g.ikrany : g.ikranx);
            }
            EXPECT_EQ(static_cast<int>(offsets.size()), c.frames);
            for (size_t i = 0; i < c.first.size(); ++i)
                EXPECT_EQ(offsets[i], c.first[i]);
            for (size_t i = 0; i < c.last.size(); ++i)
                EXPECT_EQ(offsets[offsets.size() - c.last.size() + i], c.last[i]);
            g.xpos = 300;
            g.ypos = 100;
        }
    }

    TEST_F(RoomExits, SlideDrawsTheOldRoomBesideTheNewOne)
    {
        g.scroll = 1;
        g.xpos = 600;
        g.ypos = 100;
        // Something on screen to capture.
        frame();
        EXPECT_TRUE(frame() == false);
        g.xpos = 600;
        pl::SetColor(255, 0, 0);
        EXPECT_TRUE(game::room_step(g) == game::RoomStep::Capture);
        pl::DrawText("old room", 10, 10);
        game::transition_capture(g);
        ASSERT_NE(g.img, 0);
        float ox, oy;
        pl::GetOrigin(ox, oy);
        EXPECT_EQ(ox, 624.0f);
        pl::Flip(0);
        pl::Cls();
        pl::test::RecordDraws(true);
        game::room_step(g);
        pl::GetOrigin(ox, oy);
        EXPECT_EQ(ox, 574.0f);
        auto draws = pl::test::Draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].kind, pl::test::DrawCall::Pixmap);
        EXPECT_EQ(draws[0].handle, g.img);
        EXPECT_EQ(draws[0].x, 574.0f - 640.0f);
        // The capture file is a PNG of the whole screen.
        pl::Pixmap shot = pl::LoadPixmapPNG("screen");
        EXPECT_EQ(pl::PixmapWidth(shot), 640);
        EXPECT_EQ(pl::PixmapHeight(shot), 480);
        EXPECT_EQ(dir.read("screen").substr(1, 3), "PNG");
    }

    TEST_F(RoomExits, DissolveShowsTheOldRoomForTenFrames)
    {
        g.alpha2 = 1;
        g.xpos = 600;
        g.ypos = 100;
        std::vector<float> alphas; // alpha of the old-room picture per frame, -1 when not drawn
        for (int i = 0; i < 13; ++i) {
            pl::test::RecordDraws(true);
            frame();
            float a = -1;
            for (auto& d : pl::test::Draws())
                if (d.kind == pl::test::DrawCall::Image && d.handle == g.img_pixmap && g.img_pixmap != 0)
                    a = d.alpha;
            alphas.push_back(a);
        }
        ASSERT_EQ(alphas.size(), 13u);
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(alphas[i], 1.0f - 0.1f * i, 1e-5) << "frame " << i;
        EXPECT_EQ(alphas[10], -1) << "gone in the eleventh frame";
        EXPECT_EQ(g.alpha1, 0.0f);
        EXPECT_EQ(g.level_x, 6);
    }

    TEST_F(RoomExits, DissolveOfATeleportRunsTheFrameTwice)
    {
        g.alpha2 = 1;
        g.player_function = 7;
        g.tele_sprite = 16;
        g.xpos = 300;
        g.ypos = 100;
        // The hero step of the frame before asked for the room below.
        g.level_y = 6;
        g.Load = 1;
        g.new_xy = 1;
        g.new_xy2 = 1;
        write_room(2, 5, 6, [](int, rooms::Cell& c) { c.f = 9; });
        pl::test::RecordDraws(true);
        frame();
        // The second pass loaded the new room and drew the old picture over it at alpha 1.
        EXPECT_EQ(g.cells[1].f, 9);
        EXPECT_EQ(g.Load, 0);
        EXPECT_EQ(g.grab, 0);
        EXPECT_NEAR(g.alpha1, 0.9f, 1e-6);
    }

    TEST_F(RoomExits, SlideTeleportCapturesOnceAndRunsOn)
    {
        g.scroll = 1;
        g.player_function = 7;
        g.tele_sprite = 16;
        EXPECT_TRUE(frame());
        EXPECT_FALSE(frame()); // the hero step would now move the teleport on
        EXPECT_FALSE(frame());
        g.tele_sprite = 17;
        EXPECT_FALSE(frame());
        // A later teleport captures again.
        g.tele_sprite = 16;
        EXPECT_TRUE(frame());
        // With dissolves on as well, the slide rule keeps the teleport.
        g.alpha2 = 1;
        EXPECT_FALSE(frame());
        EXPECT_EQ(g.img_pixmap, 0); // no dissolve was captured
    }

    TEST_F(RoomExits, RespawnDissolve)
    {
        g.alpha2 = 1;
        g.death_time = 22;
        pl::test::RecordDraws(true);
        frame(); // capture, then the double pass draws the old picture once at alpha 1
        EXPECT_EQ(g.grab, 0);
        EXPECT_NE(g.img_pixmap, 0);
        int drawn = 0;
        for (auto& d : pl::test::Draws())
            drawn += d.kind == pl::test::DrawCall::Image && d.handle == g.img_pixmap && d.alpha == 1.0f;
        EXPECT_EQ(drawn, 1);
        EXPECT_NEAR(g.alpha1, 0.9f, 1e-6);
    }

} // namespace
} // namespace rooms_test
