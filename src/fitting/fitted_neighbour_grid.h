// The topology energy's fitted-neighbour search over a grid of buckets
// instead of all pairs, and over grid positions instead of points: points
// on one position share their fitted place, so of them only the first can
// win a search, and every point of a position gets the same result (its
// own position's points lie at offset (0, 0), on no side). The positions'
// fitted places, in frame pixels, are sorted by their cell of 11 x 11
// pixels; a place within the 10-pixel reach of another (differences taken
// in float, as the reference does) lies at most one cell away on each axis,
// so three runs of the sorted list hold every candidate. Each candidate gets
// the reference's own test and distance, and the nearest wins, the lower id
// (so the lower first point) on ties, as in the index-order scan.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "energy/topology_energy.h"
#include "fitting/template_index.h"

namespace match {

class FittedNeighbourGrid {
  public:
    FittedNeighbourGrid() { order_.reserve(kMaxSupport); }

    // mapped: 2 floats per position of ix, row then column.
    void build(const TemplateIndex& ix, const float* mapped);

    // fitted_neighbours of any point on position q.
    std::array<GridNeighbour, 4> neighbours(const TemplateIndex& ix, int q) const;

  private:
    struct Entry {
        int32_t cell_x, cell_y;
        int16_t position;
    };
    std::vector<Entry> order_;  // by cell row, cell column, id
    const float* mapped_ = nullptr;
};

}  // namespace match
