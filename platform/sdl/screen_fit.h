// Where the back buffer lands in a window of another size: scaled by one factor to fill as much
// as it can, centred, with black bars on the two other sides; and the way back from a pointer
// position in the window to a pixel of the back buffer.
#pragma once

#include <algorithm>
#include <cmath>

namespace pl::core {

struct FitRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const FitRect&) const = default;
};

inline FitRect fitRect(int srcW, int srcH, int winW, int winH)
{
    if (srcW <= 0 || srcH <= 0 || winW <= 0 || winH <= 0)
        return {};
    const double f = std::min(static_cast<double>(winW) / srcW, static_cast<double>(winH) / srcH);
    FitRect r;
    r.w = std::clamp(static_cast<int>(std::lround(srcW * f)), 1, winW);
    r.h = std::clamp(static_cast<int>(std::lround(srcH * f)), 1, winH);
    r.x = (winW - r.w) / 2;
    r.y = (winH - r.h) / 2;
    return r;
}

// A window position to the back buffer pixel shown there; positions on the bars map to pixels
// outside the back buffer, as the pointer is then off the picture.
inline int unfit(int pos, int start, int shown, int size)
{
    if (shown <= 0)
        return pos;
    // The picture's pixel under the centre of the window's pixel.
    return static_cast<int>(std::floor((pos - start + 0.5) * static_cast<double>(size) / shown));
}

} // namespace pl::core
