// The paths of a one-pixel skeleton: the runs of two-neighbour pixels
// between nodes (line ends, junctions), closed loops without nodes, and lone
// pixels; the arc length along a path; and the pruning of short spurs.
#pragma once

#include <cstdint>
#include <vector>

#include "image/raster.h"

namespace match {

struct Pixel {
    int32_t row = 0, col = 0;
    bool operator==(const Pixel&) const = default;
};

struct SkeletonPath {
    std::vector<Pixel> pixels;  // in walking order; a closed loop does not repeat its start
    bool closed = false;
};

// Every pixel of the skeleton lies on at least one path; a node ends or
// starts several. Paths start from nodes in raster order.
std::vector<SkeletonPath> skeleton_paths(const Bitmap& skeleton);

// Cumulative arc length at each pixel of the path (1 per straight step,
// sqrt 2 per diagonal one), from 0 at the first pixel.
std::vector<double> arc_lengths(const SkeletonPath& path);

// Removes the branches that run from a line end to a junction and are
// shorter than max_length, keeping the junction; one round, so a branch
// shortened by this round is not taken again.
Bitmap prune_spurs(const Bitmap& skeleton, double max_length);

}  // namespace match
