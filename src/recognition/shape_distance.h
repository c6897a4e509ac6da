// How far a frame's ink lies from a template's points and back, before any
// fit: both point sets are scaled into a unit box by their own extents (a
// thin shape kept at least half as wide as it is long), and each side's
// distances to the other are read from the other's map of distances on a
// coarse grid. Cheap enough to run for every template of every frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace match {

inline constexpr int kShapeGrid = 12;  // cells per side of the unit box

struct ShapeMap {
    std::vector<int16_t> cells;  // the grid cell of each point
    // Distance from each cell's centre to the nearest point, in unit-box
    // lengths; all zero for a shape of no points.
    std::array<float, kShapeGrid * kShapeGrid> distance{};
};

// The map of points given as (row, column).
ShapeMap shape_map(std::span<const std::pair<double, double>> points);

// Mean distance of the points of `of` from the shape of `to`;
// kNoShapeDistance when either has no points (nothing to compare: as far
// as can be).
inline constexpr double kNoShapeDistance = 2.0;  // beyond the unit box's diagonal
double mean_distance(const ShapeMap& of, const ShapeMap& to);

// Share of the points of `of` farther than `limit` from the shape of `to`;
// 1 when either has no points.
double far_share(const ShapeMap& of, const ShapeMap& to, double limit);

}  // namespace match
