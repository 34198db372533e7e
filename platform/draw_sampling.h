// The sampling maps of a draw: which texels each display column and each display row of a
// scaled frame take, and by what weight. A draw is axis aligned, so each destination column maps
// to the same texels in every row: the mapping is worked out once per column and once per row,
// and kept for the next draw at the same place, scale and size, as the cells of a room's planes
// are drawn frame after frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pl::core {

// Where the destination pixels of one axis take their texels from.
struct Axis {
    int d0 = 0, d1 = 0; // destination pixels [d0, d1)
    std::vector<int> i0, i1; // texel indices per destination pixel
    std::vector<uint32_t> w; // weight of i1, 0 .. 256 (bilinear)
    std::vector<uint16_t> w4; // the same, once per channel (vector mixing)
    bool weighted = false; // some weight is not 0
    bool straight = false; // i0 steps by one texel per pixel (a copy of a run)
    std::vector<uint8_t> run8; // per block of eight pixels: i0 and i1 each step by one
    int lo = 0, hi = 0; // smallest i0 and largest i1
    uint64_t pattern = 0; // names the content i0, i1, w (0: not named yet)
};

// One draw: pixel centres d + 0.5 inside the scaled frame are covered (a centre on the leading
// edge is in, on the trailing edge out), within [0, limit). False when nothing is covered.
bool buildAxis(Axis& a, double pos, double scale, double handle, int texels, int limit, bool bilinear);
// Tiling: the whole axis [0, limit), each copy sampled as its own draw.
bool buildTileAxis(Axis& a, double pos, double scale, int texels, int limit, bool bilinear);

// The mappings of recent draws, by everything that decides them: a room's planes draw their
// cells at the same few places, so most draws find theirs here.
class AxisCache {
public:
    // The mapping of a draw (built when not kept), nullptr when the draw covers nothing.
    Axis* get(double pos, double scale, double handle, int texels, int limit, bool bilinear);

private:
    struct Key {
        double pos, scale, handle;
        int texels, limit;
        bool bilinear;
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        Key key {};
        bool filled = false, ok = false;
        uint64_t used = 0;
        Axis axis;
    };
    std::array<Slot, 128> slots_ {};
    uint64_t clock_ = 0;
};

} // namespace pl::core
