// One template against one frame: load it, test its density and, when it
// passes, fit it and score its nine energies, on the reference path or the
// fast path. Touches only its own workspace and generator, and reads the
// frame and the prepared template, so templates can be scored side by side.
// The bodies are in template_scoring.cpp, instantiated there for both
// variants.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "energy/fast_energy.h"
#include "energy/summary_step.h"
#include "fitting/fast_fit.h"
#include "fitting/instruction_set.h"
#include "fitting/template_index.h"
#include "fitting/vector_fit.h"
#include "input/support_file.h"
#include "recognition/fit_path.h"
#include "recognition/frame_outcome.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/rank_tables.h"
#include "state/stop.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

// One thread's working memory for scoring, sized once: nothing is allocated
// per template or per presentation.
struct FitWorkspace {
    TemplateFit fit;
    EnergyScratch scratch;
    std::vector<int16_t> sequence = std::vector<int16_t>(kMaxFittedSamples);
    FastFitArrays fast;
    FastEnergyScratch fast_energy;
    // The fast fit's kernel: sse2 is the two-lane fit over candidate lists.
    InstructionSet isa = run_instruction_set();
    VectorFitSpace vector;
    // The other templates of a group fitted side by side.
    std::array<TemplateFit, kFitGroup - 1> group_fits;
};

// Loads template char_no into fit; throws RunStop when the record cannot be
// loaded. Returns whether it passed the density test.
template <class Variant>
bool load_for_frame(const FrameSamples& f, const TemplateRecord& rec, int char_no,
                    int16_t SearchFactor, TemplateFit& fit);

inline std::span<int16_t> sequence_for(const FrameSamples& f, FitWorkspace& ws) {
    if (ws.sequence.size() < static_cast<size_t>(f.pattern_no()))
        ws.sequence.resize(static_cast<size_t>(f.pattern_no()));
    return {ws.sequence.data(), static_cast<size_t>(f.pattern_no())};
}

// Fits and scores a loaded, accepted template: the reference.
template <class Variant>
EnergyRow fit_and_score(const FrameSamples& f, FitWorkspace& ws, Lcg& rng);

// The fast fit of the loaded template on the workspace's instruction set.
template <class Variant>
void fast_fit(const FrameSamples& f, const TemplateIndex& ix, FitWorkspace& ws, Lcg& rng);

// The energies of a template the density test turned away.
EnergyRow rejected_row();

// The run's constants for recognising frames.
struct FrameContext {
    const TemplateLibrary* templates = nullptr;
    int16_t SearchFactor = 0;
    ItemWeights weights = kItemWeight;
    FitPath path = FitPath::fast;
};

// A template's result for one frame; stop holds the message when the run
// stops at this template (its record cannot be loaded, or a score divides
// by zero).
struct TemplateScore {
    TemplateOutcome outcome;
    std::optional<RunStop> stop;
};

// Template c against the frame, rng at the template's start state (passed by
// value: the caller has no use for it afterwards).
template <class Variant>
TemplateScore score_template(const FrameSamples& f, const FrameContext& ctx, int c, Lcg rng,
                             FitWorkspace& ws);

// How many templates are fitted at a time, side by side: a group on the
// vector kernels, whose chains of dependent steps leave room for others.
inline size_t fit_group_size(const FrameContext& ctx, const FitWorkspace& ws) {
    return ctx.path == FitPath::fast && ws.isa != InstructionSet::sse2 ? kFitGroup : 1;
}

// Up to kFitGroup scores, the first ones in use.
using GroupScores = std::array<TemplateScore, kFitGroup>;

// The plan's fitted templates at positions `at` (1 to kFitGroup of them),
// each from its start state; more than one are fitted side by side, with
// the scores and draws of as many score_template.
template <class Variant>
GroupScores score_fitted_at(const FramePlan& plan, const FrameContext& ctx,
                            std::span<const size_t> at, FitWorkspace& ws);

// The plan's fitted templates k .. k + n (n from 1 to kFitGroup).
template <class Variant>
GroupScores score_fitted(const FramePlan& plan, const FrameContext& ctx, size_t k, size_t n,
                         FitWorkspace& ws);

extern template bool load_for_frame<SingleScale>(const FrameSamples&, const TemplateRecord&, int,
                                                 int16_t, TemplateFit&);
extern template bool load_for_frame<PerAxis>(const FrameSamples&, const TemplateRecord&, int,
                                             int16_t, TemplateFit&);
extern template EnergyRow fit_and_score<SingleScale>(const FrameSamples&, FitWorkspace&, Lcg&);
extern template EnergyRow fit_and_score<PerAxis>(const FrameSamples&, FitWorkspace&, Lcg&);
extern template void fast_fit<SingleScale>(const FrameSamples&, const TemplateIndex&, FitWorkspace&,
                                           Lcg&);
extern template void fast_fit<PerAxis>(const FrameSamples&, const TemplateIndex&, FitWorkspace&,
                                       Lcg&);
extern template TemplateScore score_template<SingleScale>(const FrameSamples&, const FrameContext&,
                                                          int, Lcg, FitWorkspace&);
extern template TemplateScore score_template<PerAxis>(const FrameSamples&, const FrameContext&, int,
                                                      Lcg, FitWorkspace&);
extern template GroupScores score_fitted_at<SingleScale>(const FramePlan&, const FrameContext&,
                                                         std::span<const size_t>, FitWorkspace&);
extern template GroupScores score_fitted_at<PerAxis>(const FramePlan&, const FrameContext&,
                                                     std::span<const size_t>, FitWorkspace&);
extern template GroupScores score_fitted<SingleScale>(const FramePlan&, const FrameContext&, size_t,
                                                      size_t, FitWorkspace&);
extern template GroupScores score_fitted<PerAxis>(const FramePlan&, const FrameContext&, size_t,
                                                  size_t, FitWorkspace&);

}  // namespace match
