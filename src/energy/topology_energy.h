// Topology energy: whether the fit kept each support point's nearest
// template neighbour in each of four directions. Per (point, direction) with
// a template neighbour within 20 grid units: 0 when the nearest fitted point
// on that side (within 10 frame pixels) is that neighbour, the squared grid
// distance between the two when another point took its place, 324 when none
// is in reach. The list is summarised like the global energy. The bodies
// are in topology_energy.cpp, instantiated there for both variants.
#pragma once

#include <array>
#include <cstdint>

#include "energy/summary_step.h"
#include "state/frame_record.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

// Direction steps (row, column): 0 smaller columns, 1 larger columns,
// 2 smaller rows, 3 larger rows.
inline constexpr int16_t dir[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

inline constexpr int32_t window_size_2 = 400;  // template neighbourhood: 20 grid units
inline constexpr float kMissingNeighbour = 324.0f;

// The direction whose step is nearest to the offset (x rows, y columns);
// equal magnitudes go to the column directions.
inline int16_t check_dir(float x, float y) {
    const float gradient = (y == 0.0f) ? 10000000.0f : static_cast<float>(double{x} / y);
    if (gradient > 1.0f || gradient < -1.0f) return x >= 0.0f ? 3 : 2;
    return y >= 0.0f ? 1 : 0;
}

// A neighbour found by one search: its template grid position; row -1 means none.
struct GridNeighbour {
    int32_t row = -1, col = 0;
};

// The value one side of a point adds, given its template neighbour there
// (which must exist): 0 when fitting kept it, the squared grid distance to
// the point that took its place, kMissingNeighbour when no fitted point did.
inline float neighbour_value(GridNeighbour wanted, GridNeighbour fitted) {
    if (fitted.row == -1) return kMissingNeighbour;
    const int64_t di = int64_t{wanted.row} - fitted.row;
    const int64_t dj = int64_t{wanted.col} - fitted.col;
    return static_cast<float>(di * di + dj * dj);
}

// Nearest template neighbour of p in each direction's quarter, lowest index on ties.
std::array<GridNeighbour, 4> template_neighbours(const TemplateFit& t, int p);

// Nearest fitted point strictly on each direction's side of p within 10
// frame pixels, by its template grid position; lowest index on ties.
std::array<GridNeighbour, 4> fitted_neighbours(const TemplateFit& t, const float* mapped_coor,
                                               int p);

// Builds the value list from the mapped points; returns count1.
int topology_values(const TemplateFit& t, const float* mapped_coor, EnergyScratch& scratch);

// The variant maps the fitted weights into the frame, then the list is
// built and summarised. Returns false (and writes nothing) when the list is
// empty.
template <class Variant>
bool check_topology_energy(const FrameSamples& f, const TemplateFit& t, EnergyScratch& scratch,
                           EnergyTriple& out);

extern template bool check_topology_energy<SingleScale>(const FrameSamples&, const TemplateFit&,
                                                        EnergyScratch&, EnergyTriple&);
extern template bool check_topology_energy<PerAxis>(const FrameSamples&, const TemplateFit&,
                                                    EnergyScratch&, EnergyTriple&);

}  // namespace match
