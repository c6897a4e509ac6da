// Thinning of a bitmap to a one-pixel skeleton: Zhang and Suen's two
// sub-iteration thinning (each removal checked to keep the topology: a
// simple point by Yokoi's 8-connectivity number), then the
// removal of the corner pixels of its staircases, so that every pixel
// inside a stroke has two neighbours.
#pragma once

#include "image/raster.h"

namespace match {

Bitmap thin(const Bitmap& b);

// Number of ink pixels among the 8 neighbours of (r, c).
int neighbour_count(const Bitmap& b, int32_t r, int32_t c);

}  // namespace match
