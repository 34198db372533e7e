// The plane-4 strips the in-game editor swaps in and out: many openings and closings keep the
// same pictures loaded, and show the same.
#include "editor_fixture.h"

#include "game/base/keys.h"

namespace roomeditor_test {
namespace {

    using Plane4Strip = EditorTest;

    // Flattens every frame of the strip, in frame order and row by row within a frame, so two
    // strips compare equal only when their frame counts, frame sizes and every pixel match.
    std::vector<uint32_t> strip_pixels(pl::Image strip)
    {
        std::vector<uint32_t> px;
        for (int f = 0; f < pl::ImageFrames(strip); ++f) {
            const pl::Pixmap frame = pl::LockImage(strip, f);
            for (int y = 0; y < pl::PixmapHeight(frame); ++y)
                for (int x = 0; x < pl::PixmapWidth(frame); ++x)
                    px.push_back(pl::ReadPixel(frame, x, y));
        }
        return px;
    }

    TEST_F(Plane4Strip, AHundredOpeningsAndClosingsKeepOneStripLoadedAndShowTheSame)
    {
        write_room(5, 0, 0, sample_room(3));
        const std::vector<uint32_t> game_strip = strip_pixels(g().tab5);
        // 64 frames of 48 by 48 pixels give 147456 values.
        ASSERT_EQ(game_strip.size(), 64u * 48 * 48);
        // Baseline count of live images, taken once the game's strip is loaded; each opening and
        // closing must come back to it.
        const int live = pl::test::LiveImages();

        std::vector<uint32_t> first_shown;
        for (int opening = 1; opening <= 100; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            press(1, game::keys::F4);
            std::vector<uint32_t> shown;
            // The callback gets the pass number, and pass 1 is when the editor's first picture is
            // read.
            run_editor([&](int passes) {
                if (passes == 1)
                    shown = pl::test::Presented();
            });
            ASSERT_EQ(presented(), 1);
            if (opening == 1)
                first_shown = shown;
            else if (shown != first_shown)
                FAIL() << "the editor shows another picture";
            // Checked after each opening, so a strip that is not given back shows up at the first
            // opening, not after a hundred.
            ASSERT_EQ(pl::test::LiveImages(), live) << "every strip swapped out is given back";
        }
        EXPECT_EQ(strip_pixels(g().tab5), game_strip) << "the game's plane-4 strip again";
    }

} // namespace
} // namespace roomeditor_test
