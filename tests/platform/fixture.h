// Shared set-up for the platform layer's tests: a fresh headless layer in a fresh working
// folder, and small pictures made in code.
#pragma once

#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace pltest {

constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLUE = 0xFF0000FFu;
constexpr uint32_t MAGENTA = 0xFFFF00FFu;
constexpr uint32_t CLEAR = 0x00000000u;

class Layer : public ::testing::Test {
protected:
    Layer() { pl::Init(pl::Backend::Headless); }
    ~Layer() override { pl::Init(pl::Backend::Headless); }

    // Writes a PNG of w x h pixels given row by row, and returns its path.
    std::string png(const std::string& name, int w, int h, std::initializer_list<uint32_t> pixels)
    {
        std::vector<uint32_t> v(pixels);
        return png(name, w, h, v);
    }
    std::string png(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels)
    {
        pl::Pixmap p = pl::CreatePixmap(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pl::WritePixel(p, x, y, pixels[static_cast<size_t>(y * w + x)]);
        EXPECT_TRUE(pl::SavePixmapPNG(p, name));
        pl::FreePixmap(p);
        return name;
    }
    // A picture of one colour.
    std::string solid(const std::string& name, int w, int h, uint32_t argb)
    {
        return png(name, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
    }

    uint32_t px(int x, int y) { return pl::test::BackPixel(x, y); }

    // The box of pixels that differ from black, as {x0, y0, x1, y1} (exclusive); all -1 if none.
    std::vector<int> drawnBox()
    {
        int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
        for (int y = 0; y < pl::GraphicsHeight(); ++y)
            for (int x = 0; x < pl::GraphicsWidth(); ++x)
                if (px(x, y) != BLACK) {
                    x0 = x0 < 0 ? x : std::min(x0, x);
                    y0 = y0 < 0 ? y : std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        return { x0, y0, x1, y1 };
    }

    testing_support::TempDir dir;
};

} // namespace pltest
