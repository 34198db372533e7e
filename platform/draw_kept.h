// The store of kept drawn pictures: filtered pictures drawn alpha-blended at the same place and
// scale frame after frame (a room's cells) are kept as drawn, scaled and premultiplied, in a
// small bounded store, so later frames only blend them. The pixels are the same either way.
#pragma once

#include "platform/core.h"
#include "platform/draw_kernels.h"
#include "platform/draw_sampling.h"

#include <cstdint>

namespace pl::core {

// Blends the kept picture of a filtered alpha-blended draw over the back buffer, kept now when
// the draw has been seen at its place before; false (nothing drawn) when the draw is not kept.
// `sighting` names the draw by its picture and everything that places it; `plain`: drawn white
// at alpha 1.
bool drawKept(const PixelBuf& src, Axis& ax, Axis& ay, uint64_t sighting, const Mod& m, bool plain);

} // namespace pl::core
