// A fingerprint of the back buffer, so that a faster renderer can be seen to draw the same
// picture (FNV-1a over the pixels).
#pragma once

#include "platform/platform.h"

#include <cstdint>

inline uint64_t fingerprint()
{
    pl::Pixmap p = pl::GrabPixmap(0, 0, 640, 480);
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            h = (h ^ pl::ReadPixel(p, x, y)) * 1099511628211ull;
    pl::FreePixmap(p);
    return h;
}
