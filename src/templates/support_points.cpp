/*
 * Turns a skeleton into support points in two stages. skeleton_layout finds nodes and paths once;
 * place_support_points then proposes the nodes and evenly spread path pixels and drops those too
 * near a point already kept. place_within_limit repeats the second stage on the same layout with
 * wider spacings, so a layout can be reused for any number of spacings.
 */
#include "templates/support_points.h"

#include <cmath>

#include "state/capacities.h"
#include "templates/skeleton_paths.h"
#include "templates/thinning.h"

namespace match {
namespace {

double squared_distance(const GridPoint& a, const GridPoint& b) {
    const double dr = a.row - b.row, dc = a.column - b.column;
    return dr * dr + dc * dc;
}

// Pixels of the path at arc positions evenly spread, about spacing apart,
// ends included (a closed loop: its start once).
std::vector<GridPoint> spread_along(const SkeletonPath& path, double spacing) {
    const std::vector<double> arc = arc_lengths(path);
    double length = arc.back();
    if (path.closed && path.pixels.size() > 1) length += 1.0;  // the step back to the start
    // An open path of length 50 at spacing 12 gets lround(4.17) = 4 segments of 12.5 and so 5
    // points; a closed one gets 4, as its end is its start. The minimum of 1 keeps a short path
    // from dividing by zero.
    const auto segments = std::max<long>(1, std::lround(length / spacing));
    const long last = path.closed ? segments - 1 : segments;
    std::vector<GridPoint> out;
    size_t i = 0;
    for (long k = 0; k <= last; ++k) {
        const double target = length * double(k) / double(segments);
        // Targets only grow, so i never has to move back; it advances while the next pixel is at
        // least as near, which gives ties to the later pixel.
        while (i + 1 < arc.size() && std::abs(arc[i + 1] - target) <= std::abs(arc[i] - target))
            ++i;
        out.push_back({path.pixels[i].row, path.pixels[i].col});
    }
    return out;
}

}  // namespace

SkeletonLayout skeleton_layout(const Bitmap& skeleton) {
    SkeletonLayout layout{{}, skeleton_paths(skeleton)};
    // A loop whose pixels all have two neighbours adds no node; its points come from its path
    // alone.
    for (int32_t r = 0; r < skeleton.rows; ++r)
        for (int32_t c = 0; c < skeleton.cols; ++c)
            if (skeleton.at(r, c) && neighbour_count(skeleton, r, c) != 2)
                layout.nodes.push_back({r, c});
    return layout;
}

std::vector<GridPoint> place_support_points(const SkeletonLayout& skeleton, double spacing) {
    std::vector<GridPoint> candidates = skeleton.nodes;
    for (const SkeletonPath& path : skeleton.paths)
        for (const GridPoint& p : spread_along(path, spacing)) candidates.push_back(p);

    std::vector<GridPoint> kept;
    // Earlier candidates win, so a node displaces path points near it, but can itself be dropped
    // for an earlier node. At spacing 12 a point is crowded below distance 6; exactly 6 is kept.
    for (const GridPoint& p : candidates) {
        bool crowded = false;
        for (const GridPoint& q : kept)
            crowded = crowded || squared_distance(p, q) < spacing * spacing / 4.0;
        if (!crowded) kept.push_back(p);
    }
    return kept;
}

SupportPlacement place_within_limit(const SkeletonLayout& skeleton, double spacing) {
    SupportPlacement out{place_support_points(skeleton, spacing), spacing};
    // Each round places all points again from the layout instead of deleting the surplus, which
    // keeps them evenly spread. The widening compounds: 10, 10.5, 11.025.
    while (out.points.size() > static_cast<size_t>(kMaxSupport)) {
        out.spacing *= 1.05;
        out.points = place_support_points(skeleton, out.spacing);
    }
    return out;
}

bool has_close_pair(const std::vector<GridPoint>& points, double radius) {
    // Each pair is tested once and no point against itself; a distance of exactly radius counts.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            if (squared_distance(points[i], points[j]) <= radius * radius) return true;
    return false;
}

}  // namespace match
