// The topology energy's fitted-neighbour search over a grid of buckets
// instead of all pairs, and over grid positions instead of points: points
// on one position share their fitted place, so of them only the first can
// win a search, and every point of a position gets the same result (its
// own position's points lie at offset (0, 0), on no side).
//
// The positions' fitted places, in frame pixels, are sorted by their cell
// of 11 x 11 pixels; a place within the 10-pixel reach of another
// (differences taken in float, as the reference does) lies at most one cell
// away on each axis. Each pair of places is met once: the float differences
// of the pair seen from its other end are the same values negated, so one
// test and one distance serve both ends. Each end keeps, per direction, the
// nearest, the lower id (so the lower first point) on ties, as the
// index-order scan does.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "energy/topology_energy.h"
#include "fitting/template_index.h"

namespace match {

class FittedNeighbourGrid {
  public:
    FittedNeighbourGrid() {
        order_.reserve(kMaxSupport);
        nearest_.reserve(kMaxSupport);
    }

    // fitted_neighbours of every position of ix into found (one per
    // position); mapped: 2 floats per position, row then column.
    void search(const TemplateIndex& ix, const float* mapped,
                std::span<std::array<GridNeighbour, 4>> found);

  private:
    struct Entry {
        int32_t cell_x, cell_y;
        int16_t position;
    };
    struct Nearest {  // per direction
        std::array<float, 4> dist;
        std::array<int, 4> id;
    };
    void meet(int p, int q);

    std::vector<Entry> order_;  // by cell row, cell column, id
    std::vector<Nearest> nearest_;
    const float* mapped_ = nullptr;
};

}  // namespace match
