/*
 * Computes a fitted template's global and topology energies, each as per-point values left in the
 * scratch lists and then summarised. For topology, the fitted points are first mapped into the
 * frame, one place per grid position; the neighbours found among those places are then compared
 * with the prepared ones. The scratch carries data from step to step, so it serves one call at a
 * time.
 */
#include "energy/fast_energy.h"

#include <algorithm>

#include "energy/fast_summary.h"
#include "energy/global_energy.h"

namespace match {

void fast_fitted_neighbours(const TemplateIndex& ix, FastEnergyScratch& s) {
    const int n = ix.position_count();
    // Rounded up to whole blocks: with 8 lanes, 17 positions would give (17 + 7) / 8 = 3.
    const int blocks = (n + kScanLanes - 1) / kScanLanes;
    // The scan arrays hold kMaxScanBlocks blocks, so a larger template must take the grid.
    if (s.isa != InstructionSet::avx512 || blocks > kMaxScanBlocks) {
        s.grid.search(ix, s.mapped_coor.data(), s.fitted);
        return;
    }
    // The spare lanes of the last block are filled with kFarPlace, or they would still hold an
    // earlier template's coordinates.
    for (size_t q = 0; q < static_cast<size_t>(blocks * kScanLanes); ++q) {
        const bool real = q < static_cast<size_t>(n);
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
                // An id is an index into ix.positions; what is stored is the neighbour's place on
                // the template grid, not its mapped place in the frame.
                const GridPosition at = ix.positions[static_cast<size_t>(id)];
                s.fitted[q][d] = {at.x, at.y};
            }
        }
    }
}

// Needs s.mapped_coor filled for this template. Values are stored by point, then by direction; the
// summary adds floats, so another order could change the last bits.
int fast_topology_values(const TemplateFit& t, const PreparedTemplate& pt, FastEnergyScratch& s) {
    const TemplateIndex& ix = pt.index;
    fast_fitted_neighbours(ix, s);
    int count1 = 0;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const auto& wanted = pt.wanted[static_cast<size_t>(p)];
        if (wanted[0].row == -1 && wanted[1].row == -1 && wanted[2].row == -1 &&
            wanted[3].row == -1)
            continue;  // no value from this point, whatever its fitted neighbours
        const auto& fitted = s.fitted[static_cast<size_t>(ix.position_of[static_cast<size_t>(p)])];
        for (size_t d = 0; d < 4; ++d) {
            // A direction without a template neighbour adds no value: a point with two neighbours
            // adds 2 to count1, not 4.
            if (wanted[d].row == -1) continue;
            s.lists.char_energy[static_cast<size_t>(count1++)] =
                neighbour_value(wanted[d], fitted[d]);
        }
    }
    return count1;
}

template <class Variant>
bool fast_global_energy(const TemplateFit& t, FastEnergyScratch& scratch, EnergyTriple& out) {
    // The summary needs at least one value; out is left untouched.
    if (t.char_pixel_no <= 0) return false;
    global_values<Variant>(t, scratch.lists);
    out = fast_summarise(scratch.lists, t.char_pixel_no);
    return true;
}

template <class Variant>
bool fast_topology_energy(const FrameSamples& f, const TemplateFit& t, const PreparedTemplate& pt,
                          FastEnergyScratch& scratch, EnergyTriple& out) {
    const TemplateIndex& ix = pt.index;
    const double s1 = Variant::frame_scale_x(f);
    const double s2 = Variant::frame_scale_y(f);
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        // Points that share a position write the same slot, and the last of them stays.
        const auto q = static_cast<size_t>(ix.position_of[static_cast<size_t>(p)]);
        // Scaled and shifted in double, then rounded to float once; rounding in between could
        // change the result's bits.
        scratch.mapped_coor[2 * q] =
            static_cast<float>(s.weight[0] * s1 + double{f.image_center_x});
        scratch.mapped_coor[2 * q + 1] =
            static_cast<float>(s.weight[1] * s2 + double{f.image_center_y});
    }
    const int count1 = fast_topology_values(t, pt, scratch);
    // No point had a template neighbour, so there is nothing to summarise.
    if (count1 == 0) return false;
    out = fast_summarise(scratch.lists, count1);
    return true;
}

// The header declares these instantiations extern, so a further variant needs its lines in both
// places to link.
template bool fast_global_energy<SingleScale>(const TemplateFit&, FastEnergyScratch&,
                                              EnergyTriple&);
template bool fast_global_energy<PerAxis>(const TemplateFit&, FastEnergyScratch&, EnergyTriple&);
template bool fast_topology_energy<SingleScale>(const FrameSamples&, const TemplateFit&,
                                                const PreparedTemplate&, FastEnergyScratch&,
                                                EnergyTriple&);
template bool fast_topology_energy<PerAxis>(const FrameSamples&, const TemplateFit&,
                                            const PreparedTemplate&, FastEnergyScratch&,
                                            EnergyTriple&);

}  // namespace match
