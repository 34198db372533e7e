// The parts of the plane-3 strip, one file per role: each draws the frames of its role and
// says whether the frame was one of them.
#pragma once

#include "canvas.h"

namespace art::plane3 {

bool enemy(cairo_t* cr, int f); // walkers, the flyer, drones, hangers and shootable targets
bool hazard(cairo_t* cr, int f); // traps and hazards, each over the box where it kills

// A row of spikes between x0 and x1, standing up from `bottom` to `top` or hanging down.
void spikesUp(cairo_t* cr, double x0, double x1, double top, double bottom, Rgb c);
void spikesDown(cairo_t* cr, double x0, double x1, double top, double bottom, Rgb c);

} // namespace art::plane3
