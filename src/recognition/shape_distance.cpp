/*
 * Reduces a point set to a small grid of distances, then compares two such maps by table lookup.
 * shape_map scales the points by their own extents, keeps the cell of each and, per cell, the
 * distance to the nearest point. The two comparisons walk one map's cells and index the other's
 * distances, so each measures one direction only.
 */
#include "recognition/shape_distance.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

struct Axis {
    double middle = 0.0, span = 1.0;
};

// Each axis about its middle, over its extent but not less than half the
// larger extent (so a thin stroke is not stretched across the box).
std::pair<Axis, Axis> box_of(std::span<const std::pair<double, double>> points) {
    // Reads points[0] unchecked, so the span must not be empty; shape_map returns before the call
    // when it is.
    double lo_r = points[0].first, hi_r = lo_r, lo_c = points[0].second, hi_c = lo_c;
    for (const auto& [r, c] : points) {
        lo_r = std::min(lo_r, r);
        hi_r = std::max(hi_r, r);
        lo_c = std::min(lo_c, c);
        hi_c = std::max(hi_c, c);
    }
    const double rows = hi_r - lo_r, cols = hi_c - lo_c;
    const double least = std::max(rows, cols) / 2.0;
    const auto span = [&](double extent) {
        // A stroke 20 rows by 2 columns has least 10, so its columns fill only 0.4 to 0.6 of the
        // box.
        const double s = std::max(extent, least);
        // Points all in one place have no extent; 1.0 avoids a division by zero and puts them at
        // 0.5.
        return s > 0.0 ? s : 1.0;
    };
    return {{(lo_r + hi_r) / 2.0, span(rows)}, {(lo_c + hi_c) / 2.0, span(cols)}};
}

// Position in the unit box, 0..1.
double in_box(double v, const Axis& a) {
    return (v - a.middle) / a.span + 0.5;
}

int cell_of(double u) {
    // A u of 1.0 gives 12, which the clamp brings back to 11.
    return std::clamp(static_cast<int>(u * kShapeGrid), 0, kShapeGrid - 1);
}

}  // namespace

ShapeMap shape_map(std::span<const std::pair<double, double>> points) {
    ShapeMap m;
    if (points.empty()) return m;
    const auto [rows, cols] = box_of(points);
    std::vector<std::pair<double, double>> at;
    at.reserve(points.size());
    for (const auto& [r, c] : points) {
        const double u = in_box(r, rows), v = in_box(c, cols);
        at.emplace_back(u, v);
        m.cells.push_back(static_cast<int16_t>(cell_of(u) * kShapeGrid + cell_of(v)));
    }
    for (int a = 0; a < kShapeGrid; ++a) {
        for (int b = 0; b < kShapeGrid; ++b) {
            const double cu = (a + 0.5) / kShapeGrid, cv = (b + 0.5) / kShapeGrid;
            // Above the largest squared distance in the unit box, 2, so the first point replaces
            // it.
            double least = 8.0;
            for (const auto& [u, v] : at) {
                const double du = u - cu, dv = v - cv;
                least = std::min(least, du * du + dv * dv);
            }
            m.distance[static_cast<size_t>(a * kShapeGrid + b)] =
                static_cast<float>(std::sqrt(least));
        }
    }
    return m;
}

double mean_distance(const ShapeMap& of, const ShapeMap& to) {
    // An empty map's distances are all zero and would otherwise read as a perfect match.
    if (of.cells.empty() || to.cells.empty()) return kNoShapeDistance;
    double sum = 0.0;
    for (int16_t c : of.cells) sum += to.distance[static_cast<size_t>(c)];
    return sum / static_cast<double>(of.cells.size());
}

double far_share(const ShapeMap& of, const ShapeMap& to, double limit) {
    if (of.cells.empty() || to.cells.empty()) return 1.0;
    int far = 0;
    for (int16_t c : of.cells) far += to.distance[static_cast<size_t>(c)] > limit ? 1 : 0;
    return far / static_cast<double>(of.cells.size());
}

}  // namespace match
