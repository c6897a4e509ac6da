// The global and topology energies of a fitted template on the fast path,
// bit for bit those of check_global_energy and check_topology_energy: the
// same per-point values, the template neighbours taken from the prepared
// template instead of searched again, the fitted neighbours searched once per
// grid position (a vector scan over all pairs, or a bucket grid), and the
// faster summary step. The bodies are in fast_energy.cpp, instantiated there
// for both variants.
#pragma once

#include <array>

#include "energy/fitted_neighbour_grid.h"
#include "energy/neighbour_scan_kernels.h"
#include "energy/prepared_template.h"
#include "energy/summary_step.h"
#include "energy/topology_energy.h"
#include "fitting/instruction_set.h"
#include "state/frame_record.h"
#include "state/template_record.h"
#include "state/variant.h"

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

// check_global_energy on the fast path.
template <class Variant>
bool fast_global_energy(const TemplateFit& t, FastEnergyScratch& scratch, EnergyTriple& out);

// fitted_neighbours of every position into s.fitted: the vector scan where
// it runs and pays, the bucket grid elsewhere; the same results.
void fast_fitted_neighbours(const TemplateIndex& ix, FastEnergyScratch& s);

// topology_values with the prepared template neighbours and the fitted
// neighbours searched once per position.
int fast_topology_values(const TemplateFit& t, const PreparedTemplate& pt, FastEnergyScratch& s);

// check_topology_energy with the prepared template pt of t.
template <class Variant>
bool fast_topology_energy(const FrameSamples& f, const TemplateFit& t, const PreparedTemplate& pt,
                          FastEnergyScratch& scratch, EnergyTriple& out);

extern template bool fast_global_energy<SingleScale>(const TemplateFit&, FastEnergyScratch&,
                                                     EnergyTriple&);
extern template bool fast_global_energy<PerAxis>(const TemplateFit&, FastEnergyScratch&,
                                                 EnergyTriple&);
extern template bool fast_topology_energy<SingleScale>(const FrameSamples&, const TemplateFit&,
                                                       const PreparedTemplate&, FastEnergyScratch&,
                                                       EnergyTriple&);
extern template bool fast_topology_energy<PerAxis>(const FrameSamples&, const TemplateFit&,
                                                   const PreparedTemplate&, FastEnergyScratch&,
                                                   EnergyTriple&);

}  // namespace match
