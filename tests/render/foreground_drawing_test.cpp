// Plane 4 and the snowflakes, drawn over the hero.
#include "render_fixture.h"

#include "game/render/render_steps.h"

#include <string>

namespace render_test {
namespace {

    using pl::test::DrawCall;
    using ForegroundDrawing = RenderTest;

    // Expects 104 plane-4 draws in cell order, then one flake per cell starting at index 104, 208
    // in all. A flake is drawn even when it is parked at (-48, -48).
    TEST_F(ForegroundDrawing, PlaneFourInCellOrderThenEveryFlake)
    {
        for (int k = 1; k <= rooms::kCells; ++k)
            g.cells[k].f5 = k % 64; // 0 too: drawn as frame 0 like any other value
        g.cells[7].snow_x = 321; // one flake falling, the rest parked off the room
        g.cells[7].snow_y = -5;

        pl::test::RecordDraws(true);
        game::draw_foreground(g);
        const std::vector<DrawCall> d = pl::test::Draws();
        ASSERT_EQ(d.size(), 208u);
        for (int k = 1; k <= rooms::kCells; ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            const DrawCall& plane4 = d[k - 1];
            EXPECT_EQ(plane4.handle, g.tab5);
            EXPECT_EQ(plane4.frame, k % 64);
            EXPECT_EQ(plane4.x, displayX(g, (rooms::cellColumn(k) - 1) * 48));
            EXPECT_EQ(plane4.y, displayY(g, (rooms::cellRow(k) - 1) * 48));
            const DrawCall& flake = d[104 + k - 1];
            EXPECT_EQ(flake.handle, g.flake);
            EXPECT_EQ(flake.frame, 0);
            EXPECT_EQ(flake.x, displayX(g, k == 7 ? 321 : -48));
            EXPECT_EQ(flake.y, displayY(g, k == 7 ? -5 : -48));
        }
    }

    TEST_F(ForegroundDrawing, PlaneFourAndFlakesCoverWhatIsUnder)
    {
        // Pixel (24, 24) is the centre of cell 1. Plane-4 frame 40 covers plane-1 frame 130;
        // plane-4 frame 0 is transparent, so the flake shows instead; a parked flake leaves plane
        // 1 visible.
        g.cells[1].f = 130;
        g.cells[1].f5 = 40;
        EXPECT_EQ(pixelAfterDrawing(24, 24), stripColour(Plan4, 40));
        g.cells[1].f5 = 0;
        g.cells[1].snow_x = 10;
        g.cells[1].snow_y = 10;
        EXPECT_EQ(pixelAfterDrawing(24, 24), stripColour(Flake, 0));
        g.cells[1].snow_x = -48; // parked: the flake is off the room
        g.cells[1].snow_y = -48;
        EXPECT_EQ(pixelAfterDrawing(24, 24), stripColour(Plan1, 130));
    }

} // namespace
} // namespace render_test
