/*
 * Finds each position's nearest fitted neighbours and turns them into the topology energy's
 * values. s.mapped_coor must be filled, two floats per position, before either function runs. The
 * search leaves its results per position in s.fitted; the values are then collected per point in
 * s.lists.char_energy, ready for the summary step.
 */
#include "energy/fast_energy.h"

#include <algorithm>

namespace match {

void fast_fitted_neighbours(const TemplateIndex& ix, FastEnergyScratch& s) {
    const int n = ix.position_count();
    // Rounded up to whole blocks: 17 positions need 3 blocks, so 24 lanes, of which the last 7 are
    // padding.
    const int blocks = (n + kScanLanes - 1) / kScanLanes;
    if (s.isa != InstructionSet::avx512 || blocks > kMaxScanBlocks) {
        s.grid.search(ix, s.mapped_coor.data(), s.fitted);
        return;
    }
    for (size_t q = 0; q < static_cast<size_t>(blocks * kScanLanes); ++q) {
        const bool real = q < static_cast<size_t>(n);
        // The kernel reads full blocks, so unused lanes get a place too far off to be anyone's
        // neighbour.
        s.scan_x[q] = real ? double{s.mapped_coor[2 * q]} : kFarPlace;
        s.scan_y[q] = real ? double{s.mapped_coor[2 * q + 1]} : kFarPlace;
    }
    neighbour_scan_avx512({s.scan_x.data(), s.scan_y.data(), s.nearest.data(), n, blocks});
    for (size_t q = 0; q < static_cast<size_t>(n); ++q) {
        for (size_t d = 0; d < 4; ++d) {
            const int32_t id = s.nearest[4 * q + d];
            if (id < 0) {
                s.fitted[q][d] = GridNeighbour{};
            } else {
                // An id is a position's index; the energy compares grid coordinates, so it is
                // translated here.
                const GridPosition at = ix.positions[static_cast<size_t>(id)];
                s.fitted[q][d] = {at.x, at.y};
            }
        }
    }
}

int fast_topology_values(const TemplateFit& t, const PreparedTemplate& pt, FastEnergyScratch& s) {
    const TemplateIndex& ix = pt.index;
    fast_fitted_neighbours(ix, s);
    int count1 = 0;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const auto& wanted = pt.wanted[static_cast<size_t>(p)];
        if (wanted[0].row == -1 && wanted[1].row == -1 && wanted[2].row == -1 &&
            wanted[3].row == -1)
            continue;  // no value from this point, whatever its fitted neighbours
        // Points that share a position read the same search result.
        const auto& fitted = s.fitted[static_cast<size_t>(ix.position_of[static_cast<size_t>(p)])];
        for (size_t d = 0; d < 4; ++d) {
            if (wanted[d].row == -1) continue;
            // Values go in by point, then direction, because the rounded running sum depends on
            // their order.
            s.lists.char_energy[static_cast<size_t>(count1++)] =
                neighbour_value(wanted[d], fitted[d]);
        }
    }
    return count1;
}

}  // namespace match
