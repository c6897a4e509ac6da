// The topology energy's fitted-neighbour search as a vector scan over all
// pairs of positions, for templates of a few blocks of positions: every
// position against every block of 8, no branches on the data. The same
// float differences, distances and side tests as fitted_neighbours, and per
// direction the nearest, the lowest position on ties; so the results of
// the bucket grid (fitted_neighbour_grid.h), which takes larger templates.
// Only plain data crosses into the kernel's own translation unit.
#pragma once

#include <cstdint>

namespace match {

inline constexpr int kScanLanes = 8;
inline constexpr int kMaxScanBlocks = 12;  // above that the bucket grid is faster
// The place of a padding lane: beyond the 10-pixel reach of every position.
inline constexpr double kFarPlace = 1.0e9;

struct NeighbourScanView {
    const double* x;  // per lane: the position's fitted place (a float's value)
    const double* y;
    int32_t* nearest;  // out: per position 4 ids by direction, -1 for none
    int32_t positions;
    int32_t blocks;  // lanes / kScanLanes
};

void neighbour_scan_avx512(const NeighbourScanView& v);

}  // namespace match
