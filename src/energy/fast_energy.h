// The global and topology energies of a fitted template on the fast path,
// bit for bit those of check_global_energy and check_topology_energy: the
// same per-point values, the template neighbours taken from the prepared
// template instead of searched again, the fitted neighbours searched once per
// grid position (a vector scan over all pairs, or a bucket grid), and the
// faster summary step.
#pragma once

#include <array>

#include "energy/fast_summary.h"
#include "energy/fitted_neighbour_grid.h"
#include "energy/global_energy.h"
#include "energy/neighbour_scan_kernels.h"
#include "energy/prepared_template.h"
#include "energy/summary_step.h"
#include "energy/topology_energy.h"
#include "fitting/instruction_set.h"
#include "state/frame_record.h"
#include "state/template_record.h"

namespace match {

// One thread's scratch for the fast energies.
struct FastEnergyScratch {
    EnergyScratch lists;
    std::array<float, 2 * kMaxSupport> mapped_coor{};                // per position
    std::array<std::array<GridNeighbour, 4>, kMaxSupport> fitted{};  // per position
    FittedNeighbourGrid grid;
    // The vector scan, for templates of up to kMaxScanBlocks blocks.
    InstructionSet isa = run_instruction_set();
    alignas(64) std::array<double, kMaxScanBlocks * kScanLanes> scan_x{}, scan_y{};
    std::array<int32_t, 4 * kMaxScanBlocks * kScanLanes> nearest{};
};

template <class Variant>
bool fast_global_energy(const TemplateFit& t, FastEnergyScratch& scratch, EnergyTriple& out) {
    if (t.char_pixel_no <= 0) return false;
    global_values<Variant>(t, scratch.lists);
    out = fast_summarise(scratch.lists, t.char_pixel_no);
    return true;
}

// fitted_neighbours of every position into s.fitted: the vector scan where
// it runs and pays, the bucket grid elsewhere; the same results.
void fast_fitted_neighbours(const TemplateIndex& ix, FastEnergyScratch& s);

// topology_values with the prepared template neighbours and the fitted
// neighbours searched once per position.
int fast_topology_values(const TemplateFit& t, const PreparedTemplate& pt, FastEnergyScratch& s);

template <class Variant>
bool fast_topology_energy(const FrameSamples& f, const TemplateFit& t, const PreparedTemplate& pt,
                          FastEnergyScratch& scratch, EnergyTriple& out) {
    const TemplateIndex& ix = pt.index;
    const double s1 = Variant::frame_scale_x(f);
    const double s2 = Variant::frame_scale_y(f);
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        const auto q = static_cast<size_t>(ix.position_of[static_cast<size_t>(p)]);
        scratch.mapped_coor[2 * q] =
            static_cast<float>(s.weight[0] * s1 + double{f.image_center_x});
        scratch.mapped_coor[2 * q + 1] =
            static_cast<float>(s.weight[1] * s2 + double{f.image_center_y});
    }
    const int count1 = fast_topology_values(t, pt, scratch);
    if (count1 == 0) return false;
    out = fast_summarise(scratch.lists, count1);
    return true;
}

}  // namespace match
