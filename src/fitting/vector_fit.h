// The fast fit on the vector kernels (vector_fit_kernels.h): the same 50
// epochs, draws, winners and updates as train_vector, bit for bit, one fit
// or a group of fits of the same frame at once. Here the per-fit set-up that does not
// depend on the instruction set: the lanes from the template's index, the
// samples and their windows, and the presentation order of every epoch
// (the shuffle depends only on the draws, never on the weights, so all 50
// are drawn first); afterwards the weights go back to the points. The
// set-up and both entries live in vector_fit.cpp, instantiated there for
// both variants.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fitting/fitting_schedule.h"
#include "fitting/instruction_set.h"
#include "fitting/template_index.h"
#include "fitting/vector_fit_kernels.h"
#include "state/capacities.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

inline constexpr int kMaxLaneBlocks = (kMaxSupport + kLaneBlock - 1) / kLaneBlock;
inline constexpr int kMaxLanes = kMaxLaneBlocks * kLaneBlock;
// The lanes, the spare block after the last and the unwritten one after it
// (see vector_fit_kernels.h).
inline constexpr int kMaxLanesAndSpare = kMaxLanes + 2 * kLaneBlock;

// The schedule's half-widths and learning rates, as set_epoch gives them.
struct EpochTable {
    std::array<int16_t, kEpochs> half_width{};
    std::array<double, kEpochs> alpha{};
    EpochTable();
};

// One fit's arrays: the lanes sized for the largest template, the
// per-sample ones grown to the largest fit met so far (a thread that fits
// little touches little memory).
struct VectorFitArrays {
    alignas(64) std::array<double, kMaxLanesAndSpare> wx{}, wy{}, px{}, py{}, dist{};
    std::vector<double> sx, sy;
    std::vector<int32_t> window;
    std::vector<uint16_t> window_blocks;
    std::vector<int16_t> window_count;
    std::vector<int16_t> order;

    void size_for(size_t samples, size_t blocks);
};

// The most fits run side by side in one thread: enough that the fits'
// chains of dependent steps fill one another's waits.
inline constexpr size_t kFitGroup = 4;

// One thread's: the arrays of a group of fits and the schedule.
struct VectorFitSpace {
    EpochTable epochs;
    std::array<VectorFitArrays, kFitGroup> fits;
};

// train_vector on the kernel of isa (avx2 or avx512); ix is t's index.
template <class Variant>
void vector_train_vector(InstructionSet isa, const FrameSamples& f, TemplateFit& t,
                         const TemplateIndex& ix, Lcg& rng, VectorFitSpace& space);

// Up to kFitGroup fits of frame f side by side, each with its own template
// (loaded), index and generator: the results and draws of as many
// vector_train_vector.
template <class Variant>
void vector_train_group(InstructionSet isa, const FrameSamples& f, std::span<TemplateFit* const> t,
                        std::span<const TemplateIndex* const> ix, std::span<Lcg* const> rng,
                        VectorFitSpace& space);

extern template void vector_train_vector<SingleScale>(InstructionSet, const FrameSamples&,
                                                      TemplateFit&, const TemplateIndex&, Lcg&,
                                                      VectorFitSpace&);
extern template void vector_train_vector<PerAxis>(InstructionSet, const FrameSamples&, TemplateFit&,
                                                  const TemplateIndex&, Lcg&, VectorFitSpace&);
extern template void vector_train_group<SingleScale>(InstructionSet, const FrameSamples&,
                                                     std::span<TemplateFit* const>,
                                                     std::span<const TemplateIndex* const>,
                                                     std::span<Lcg* const>, VectorFitSpace&);
extern template void vector_train_group<PerAxis>(InstructionSet, const FrameSamples&,
                                                 std::span<TemplateFit* const>,
                                                 std::span<const TemplateIndex* const>,
                                                 std::span<Lcg* const>, VectorFitSpace&);

}  // namespace match
