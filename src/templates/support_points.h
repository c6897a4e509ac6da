// Support points of a template from its skeleton: points spread evenly
// along every skeleton path about one spacing apart, always at the path's
// ends, none closer than half a spacing to another; the spacing widened
// when a glyph would need more than kMaxSupport points.
#pragma once

#include <vector>

#include "image/raster.h"
#include "input/support_file_writer.h"
#include "templates/skeleton_paths.h"

namespace match {

// What placement needs of a skeleton, found once for any spacing.
struct SkeletonLayout {
    std::vector<GridPoint> nodes;  // line ends, junctions and lone pixels, in raster order
    std::vector<SkeletonPath> paths;
};

SkeletonLayout skeleton_layout(const Bitmap& skeleton);

struct SupportPlacement {
    std::vector<GridPoint> points;  // (row, column) in the skeleton's pixels
    double spacing = 0.0;           // the spacing used
};

// Points at the given spacing (> 0), nodes (line ends and junctions) first
// in raster order, then the points along the paths in walking order.
std::vector<GridPoint> place_support_points(const SkeletonLayout& skeleton, double spacing);

// As place_support_points, widening the spacing by steps of 5% until at
// most kMaxSupport points remain.
SupportPlacement place_within_limit(const SkeletonLayout& skeleton, double spacing);

// Whether some point has another within radius (the programs' topology
// measure needs at least one such pair to score a template).
bool has_close_pair(const std::vector<GridPoint>& points, double radius);

}  // namespace match
