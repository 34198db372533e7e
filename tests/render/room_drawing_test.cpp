// The room drawing of a frame: which pictures go where, in which order, under which state.
#include "render_fixture.h"

#include "game/render/render_steps.h"

#include <climits>
#include <string>

namespace render_test {
namespace {

    using pl::test::DrawCall;

    int left(int k) { return rooms::cellColumn(k) * 48 - 48; }
    int top(int k) { return rooms::cellRow(k) * 48 - 48; }

    // Indices of the draws of one picture strip, in drawing order.
    std::vector<size_t> drawsOf(const std::vector<DrawCall>& draws, pl::Image image)
    {
        std::vector<size_t> found;
        for (size_t i = 0; i < draws.size(); ++i)
            if (draws[i].kind == DrawCall::Image && draws[i].handle == image)
                found.push_back(i);
        return found;
    }

    void expectAt(const DrawCall& d, pl::Image image, int frame, float x, float y)
    {
        EXPECT_EQ(d.handle, image);
        EXPECT_EQ(d.frame, frame);
        EXPECT_EQ(d.x, x);
        EXPECT_EQ(d.y, y);
    }

    using RoomDrawing = RenderTest;

    TEST_F(RoomDrawing, PlanesThenCoversThenObjectPassesAroundTheMarker)
    {
        g.old_level_X = g.level_x;
        g.old_level_Y = g.level_y;
        g.xkr = 96;
        g.ykr = 240;
        for (int k = 1; k <= rooms::kCells; ++k) {
            g.cells[k].f = 128 + k;
            g.cells[k].f3 = k;
            g.cells[k].f4 = 200 + k;
            g.cells[k].pf = k % 24;
        }
        g.cells[10].zatichka = 1; // item taken ...
        g.cells[50].zatichka2 = 1; // ... and a chip taken in a later cell: chip covers come first
        g.cells[6].poison = -10; // a walker: drawn after the marker, though its cell comes early

        const std::vector<DrawCall> d = recordRoom();
        ASSERT_EQ(d.size(), 104u + 104u + 2u + 2u * 103u + 1u + 2u);
        for (int k = 1; k <= rooms::kCells; ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            expectAt(d[k - 1], g.tab, 128 + k, displayX(g, left(k)), displayY(g, top(k)));
            expectAt(d[104 + k - 1], g.tab3, k, displayX(g, left(k)), displayY(g, top(k)));
        }
        expectAt(d[208], g.tab, 128 + 50, displayX(g, left(50)), displayY(g, top(50)));
        expectAt(d[209], g.tab, 128 + 10, displayX(g, left(10)), displayY(g, top(10)));

        size_t i = 210;
        for (int k = 1; k <= rooms::kCells; ++k) {
            if (k == 6)
                continue;
            SCOPED_TRACE("first pass, cell " + std::to_string(k));
            expectAt(d[i++], g.tab4, 200 + k, displayX(g, left(k)), displayY(g, top(k)));
            expectAt(d[i++], g.nogi_pulya, k % 24, displayX(g, 1700), displayY(g, 1700));
        }
        expectAt(d[i++], g.kre, 0, displayX(g, 96), displayY(g, 276));
        expectAt(d[i++], g.tab4, 206, displayX(g, 48 * 5), 0.0f);
        expectAt(d[i++], g.nogi_pulya, 6, displayX(g, 1700), displayY(g, 1700));
    }

    // The room's corners and a cell inside: cell k sits at (a<c>, b<r>) times the scale pair.
    TEST_F(RoomDrawing, CellsSitAtTheirOriginsTimesTheScale)
    {
        struct Case {
            int k;
            int x, y;
        } const cases[] = { { 1, 0, 0 }, { 13, 576, 0 }, { 92, 0, 336 }, { 104, 576, 336 }, { 46, 288, 144 } };
        const std::vector<DrawCall> d = recordRoom(true);
        for (const Case& c : cases) {
            SCOPED_TRACE("cell " + std::to_string(c.k));
            const float x = static_cast<float>(c.x) * 1.026f, y = static_cast<float>(c.y) * 1.25f;
            for (size_t pass : { size_t(0), size_t(104), size_t(208) }) { // plane 1, plane 2, object
                const size_t at = pass == 208 ? 208 + 2 * (c.k - 1) : pass + c.k - 1;
                EXPECT_EQ(d[at].x, x);
                EXPECT_EQ(d[at].y, y);
            }
            const size_t plane4 = 208 + 2 * 104 + (c.k - 1);
            EXPECT_EQ(d[plane4].handle, g.tab5);
            EXPECT_EQ(d[plane4].x, x);
            EXPECT_EQ(d[plane4].y, y);
        }
    }

    TEST_F(RoomDrawing, ObjectsMoveByTheirOffsetsAndShotsSitAtTheirOwnPlace)
    {
        Cell& c = g.cells[30]; // row 3, column 4
        c.f4 = 77;
        c.x = -7;
        c.y = 13;
        c.px = 250;
        c.py = -20;
        c.pf = 5;
        const std::vector<DrawCall> d = recordRoom();
        const size_t object = 208 + 2 * 29;
        expectAt(d[object], g.tab4, 77, displayX(g, 144 - 7), displayY(g, 96 + 13));
        expectAt(d[object + 1], g.nogi_pulya, 5, displayX(g, 250), displayY(g, -20));
    }

    // A taken chip or item is hidden by the cell's plane-1 picture drawn again over plane 2.
    TEST_F(RoomDrawing, TakenChipsAndItemsAreCoveredByPlaneOne)
    {
        struct Case {
            int item, chip; // zatichka, zatichka2_
            size_t covers;
        } const cases[] = {
            { 0, 0, 0 },
            { 0, 1, 1 },
            { 1, 0, 1 },
            { 1, 1, 2 },
            { 11, 0, 0 }, // a pending hit: the block is still there
            { 21, 2, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("item " + std::to_string(c.item) + ", chip " + std::to_string(c.chip));
            g.cells[40].f = 300;
            g.cells[40].zatichka = c.item;
            g.cells[40].zatichka2 = c.chip;
            const std::vector<DrawCall> d = recordRoom();
            const std::vector<size_t> plane1 = drawsOf(d, g.tab);
            ASSERT_EQ(plane1.size(), 104 + c.covers);
            for (size_t i = 104; i < plane1.size(); ++i) {
                EXPECT_GT(plane1[i], 207u); // over plane 2
                expectAt(d[plane1[i]], g.tab, 300, displayX(g, 0), displayY(g, 144));
            }
        }
    }

    TEST_F(RoomDrawing, ACoverHidesTheItemOnScreen)
    {
        g.cells[40].f = 300;
        g.cells[40].f3 = 7; // a chip
        const uint32_t chip = pixelAfterDrawing(24, 168);
        EXPECT_EQ(chip, stripColour(Plan2, 7));
        g.cells[40].zatichka2 = 1;
        EXPECT_EQ(pixelAfterDrawing(24, 168), stripColour(Plan1, 300));
        g.cells[40].zatichka2 = 0;
        g.cells[40].zatichka = 1;
        EXPECT_EQ(pixelAfterDrawing(24, 168), stripColour(Plan1, 300));
    }

    // poison 0 lies under the checkpoint marker, -10 over it; no other value is drawn.
    TEST_F(RoomDrawing, ObjectPassFollowsTheDrawPass)
    {
        g.old_level_X = g.level_x;
        g.old_level_Y = g.level_y;
        g.cells[5].poison = 0;
        g.cells[6].poison = -10;
        g.cells[7].poison = 3;
        for (int k : { 5, 6, 7 }) {
            g.cells[k].f4 = 60 + k;
            g.cells[k].pf = k;
        }
        const std::vector<DrawCall> d = recordRoom();
        const std::vector<size_t> marker = drawsOf(d, g.kre);
        ASSERT_EQ(marker.size(), 1u);
        auto objectAt = [&](int frame) {
            for (size_t i : drawsOf(d, g.tab4))
                if (d[i].frame == frame)
                    return static_cast<long>(i);
            return -1L;
        };
        EXPECT_LT(objectAt(65), static_cast<long>(marker[0]));
        EXPECT_GT(objectAt(66), static_cast<long>(marker[0]));
        EXPECT_EQ(objectAt(67), -1);
        EXPECT_EQ(drawsOf(d, g.tab4).size(), 103u);
        EXPECT_EQ(drawsOf(d, g.nogi_pulya).size(), 103u);
        // Each shot goes with its own cell's object.
        EXPECT_EQ(d[objectAt(66) + 1].handle, g.nogi_pulya);
        EXPECT_EQ(d[objectAt(66) + 1].frame, 6);
    }

    TEST_F(RoomDrawing, MarkerLiesOverFirstPassObjectsAndUnderSecondPassOnes)
    {
        // The marker placed over cell 20 (row 2, column 7), as a checkpoint there sets it.
        g.old_level_X = g.level_x;
        g.old_level_Y = g.level_y;
        g.xkr = 288;
        g.ykr = 48 - 36;
        g.cells[20].f4 = 250;
        struct Case {
            int poison;
            uint32_t seen;
        } const cases[] = { { 0, stripColour(Marker, 0) }, { -10, stripColour(Plan3, 250) } };
        for (const Case& c : cases) {
            SCOPED_TRACE("poison " + std::to_string(c.poison));
            g.cells[20].poison = c.poison;
            EXPECT_EQ(pixelAfterDrawing(300, 70), c.seen);
        }
    }

    TEST_F(RoomDrawing, MarkerOnlyInTheRespawnRoom)
    {
        struct Case {
            int oldX, oldY;
            bool drawn;
        } const cases[] = { { 3, 4, true }, { 3, 5, false }, { 2, 4, false }, { 4, 3, false } };
        g.xkr = 400; // the hero's place does not matter, only the room
        g.ykr = -30;
        g.xpos = 0;
        g.ypos = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE("respawn room " + std::to_string(c.oldX) + "," + std::to_string(c.oldY));
            g.old_level_X = c.oldX;
            g.old_level_Y = c.oldY;
            const std::vector<DrawCall> d = recordRoom();
            const std::vector<size_t> marker = drawsOf(d, g.kre);
            ASSERT_EQ(marker.size(), c.drawn ? 1u : 0u);
            if (c.drawn)
                expectAt(d[marker[0]], g.kre, 0, displayX(g, 400), displayY(g, 6));
        }
    }

    TEST_F(RoomDrawing, TrailModeFadesPlaneOneOnly)
    {
        g.shleif = 1;
        pl::SetAlpha(0.6f); // what an earlier step left; only plane 1 and the reset after it change it
        const std::vector<DrawCall> d = recordRoom();
        for (size_t i = 0; i < d.size(); ++i)
            EXPECT_EQ(d[i].alpha, i < 104 ? 0.3f : 1.0f) << "draw " << i;
        EXPECT_EQ(pl::GetAlpha(), 1.0f);

        g.shleif = 0;
        pl::SetAlpha(0.6f);
        for (const DrawCall& call : recordRoom())
            EXPECT_EQ(call.alpha, 0.6f);
        EXPECT_EQ(pl::GetAlpha(), 0.6f);
    }

    TEST_F(RoomDrawing, TrailModeBlendsPlaneOneOverTheLastFrame)
    {
        g.cells[1].f = 200;
        const uint32_t before = pixelAfterDrawing(20, 20);
        ASSERT_EQ(before, stripColour(Plan1, 200));
        // The frame end does not clear in trail mode: the next room goes over the old one.
        g.shleif = 1;
        g.cells[1].f = 140;
        game::draw_room(g);
        const uint32_t after = pl::test::BackPixel(20, 20);
        const uint32_t now = stripColour(Plan1, 140);
        auto mix = [](int fresh, int old) { return 0.3 * fresh + 0.7 * old; };
        EXPECT_NEAR(red(after), mix(red(now), red(before)), 2.0);
        EXPECT_NEAR(green(after), mix(green(now), green(before)), 2.0);
        EXPECT_NEAR(blue(after), mix(blue(now), blue(before)), 2.0);
    }

    // The slide offset, the scale and the colour set by other steps carry through both steps.
    TEST_F(RoomDrawing, DrawsUnderTheStateInForceAndLeaveItAlone)
    {
        pl::SetOrigin(-312.0f, 0.0f);
        pl::SetColor(200, 100, 50);
        g.old_level_X = g.level_x;
        g.old_level_Y = g.level_y;
        const std::vector<DrawCall> d = recordRoom(true);
        ASSERT_EQ(d.size(), 104u * 6u + 1u);
        for (const DrawCall& call : d) {
            EXPECT_EQ(call.originX, -312.0f);
            EXPECT_EQ(call.originY, 0.0f);
            EXPECT_EQ(call.scaleX, 1.026f);
            EXPECT_EQ(call.scaleY, 1.25f);
            EXPECT_EQ(call.r, 200);
            EXPECT_EQ(call.g, 100);
            EXPECT_EQ(call.b, 50);
            EXPECT_EQ(call.blend, pl::ALPHABLEND);
        }
        EXPECT_EQ(d[0].x, 0.0f); // the positions themselves are not shifted
        float ox, oy, sx, sy;
        int r, gr, b;
        pl::GetOrigin(ox, oy);
        pl::GetScale(sx, sy);
        pl::GetColor(r, gr, b);
        EXPECT_EQ(ox, -312.0f);
        EXPECT_EQ(oy, 0.0f);
        EXPECT_EQ(sx, 1.026f);
        EXPECT_EQ(sy, 1.25f);
        EXPECT_EQ(r, 200);
        EXPECT_EQ(gr, 100);
        EXPECT_EQ(b, 50);
        EXPECT_EQ(pl::GetBlend(), pl::ALPHABLEND);
    }

    // A room file can hold any integer. A value the strip has no frame for draws nothing in
    // its place, and the cell keeps the value; the last frame of each strip still draws.
    TEST_F(RoomDrawing, PlaneValuesOutsideTheirStripDrawNothing)
    {
        enum Field { F, F3, F4, F5, Pf };
        struct Case {
            const char* name;
            Field field;
            Strip strip;
            int value;
        } const cases[] = {
            { "plane 1 below", F, Plan1, -1 },
            { "plane 1 past", F, Plan1, 432 },
            { "plane 1 far past", F, Plan1, INT_MAX },
            { "plane 1 far below", F, Plan1, INT_MIN },
            { "plane 2 below", F3, Plan2, -1 },
            { "plane 2 past", F3, Plan2, 384 },
            { "plane 3 below", F4, Plan3, -5 },
            { "plane 3 past", F4, Plan3, 384 },
            { "plane 4 below", F5, Plan4, -1 },
            { "plane 4 past", F5, Plan4, 64 },
            { "shot below", Pf, Shots, -1 },
            { "shot past", Pf, Shots, 24 },
        };
        constexpr int k = 20; // row 2, column 7: centre (312, 72)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            plainRoom(g);
            Cell& cell = g.cells[k];
            cell = Cell {};
            cell.f = 150;
            cell.px = 288; // the cell's shot lies over it
            cell.py = 48;
            if (c.field == F) {
                cell.zatichka = 1; // the covers use the plane-1 value too
                cell.zatichka2 = 1;
            }
            int32_t* field[] = { &cell.f, &cell.f3, &cell.f4, &cell.f5, &cell.pf };
            pl::Cls();
            const uint32_t under = c.field == F ? pl::test::BackPixel(312, 72) : stripColour(Plan1, 150);

            *field[c.field] = kFrames[c.strip] - 1; // the last frame is there
            EXPECT_EQ(pixelAfterDrawing(312, 72), stripColour(c.strip, kFrames[c.strip] - 1));

            *field[c.field] = c.value;
            EXPECT_EQ(pixelAfterDrawing(312, 72), under);
            EXPECT_EQ(*field[c.field], c.value);
        }
    }

} // namespace
} // namespace render_test
