// What the tile strips share: the wall materials, each with its base, light, dark and accent
// tones, and the props drawn on planes 2 and 3.
#pragma once

#include "canvas.h"

namespace art {

struct Theme {
    Rgb base, light, dark, accent;
};

// Solid tiles come in five families of frames; each reads as one material.
inline constexpr Theme kSolid[5] = {
    { hex(0x56657a), hex(0x92a6bb), hex(0x2a3340), hex(0xd8a640) }, // 0-23 bunker metal
    { hex(0x7a5a40), hex(0xab8764), hex(0x44301f), hex(0x68963c) }, // 24-47 rock with moss
    { hex(0x3d6d57), hex(0x72ab8d), hex(0x1f382d), hex(0xa6f5cf) }, // 48-71 laboratory
    { hex(0x6d93c0), hex(0xc6e0f6), hex(0x385276), hex(0xeef8ff) }, // 72-95 ice
    { hex(0x8a4335), hex(0xc26c50), hex(0x482018), hex(0xd4b08a) }, // 96-127 brick
};

} // namespace art
