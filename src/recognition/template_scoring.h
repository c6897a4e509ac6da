// One template against one frame: load it, test its density and, when it
// passes, fit it and score its nine energies, on the reference path or the
// fast path. Touches only its own workspace and generator, and reads the
// frame and the prepared template, so templates can be scored side by side.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "energy/fast_energy.h"
#include "energy/global_energy.h"
#include "energy/local_energy.h"
#include "energy/prepared_template.h"
#include "energy/topology_energy.h"
#include "fitting/fast_fit.h"
#include "fitting/fitting_schedule.h"
#include "fitting/instruction_set.h"
#include "fitting/vector_fit.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "recognition/fit_path.h"
#include "recognition/frame_outcome.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"
#include "state/capacities.h"
#include "state/lcg.h"
#include "state/messages.h"
#include "state/rank_tables.h"
#include "state/stop.h"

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

inline void set_triple(EnergyRow& row, size_t first, const EnergyTriple& e) {
    row[first] = e.mean;
    row[first + 1] = e.third;
    row[first + 2] = e.tenth;
}

// Loads template char_no into fit; throws RunStop when the record cannot be
// loaded. Returns whether it passed the density test.
template <class Variant>
bool load_for_frame(const FrameSamples& f, const TemplateRecord& rec, int char_no,
                    int16_t SearchFactor, TemplateFit& fit) {
    bool accepted = false;
    if (LoadRefusal r =
            load_template<Variant>(rec, char_no, f.pattern_no(), SearchFactor, fit, accepted)) {
        throw std::move(*r);
    }
    return accepted;
}

inline std::span<int16_t> sequence_for(const FrameSamples& f, FitWorkspace& ws) {
    if (ws.sequence.size() < static_cast<size_t>(f.pattern_no()))
        ws.sequence.resize(static_cast<size_t>(f.pattern_no()));
    return {ws.sequence.data(), static_cast<size_t>(f.pattern_no())};
}

// Fits and scores a loaded, accepted template: the reference.
template <class Variant>
EnergyRow fit_and_score(const FrameSamples& f, FitWorkspace& ws, Lcg& rng) {
    train_vector<Variant>(f, ws.fit, sequence_for(f, ws), rng);
    EnergyRow row{};
    EnergyTriple e;
    if (!check_global_energy<Variant>(ws.fit, ws.scratch, e)) {
        throw failure(msg::no_global_energy());
    }
    set_triple(row, 0, e);
    set_triple(row, 3, check_local_energy());
    if (!check_topology_energy<Variant>(f, ws.fit, ws.scratch, e)) {
        throw failure(msg::no_topology_energy());
    }
    set_triple(row, 6, e);
    return row;
}

// The fast fit of the loaded template on the workspace's instruction set.
template <class Variant>
void fast_fit(const FrameSamples& f, const TemplateIndex& ix, FitWorkspace& ws, Lcg& rng) {
    if (ws.isa == InstructionSet::sse2)
        fast_train_vector<Variant>(f, ws.fit, ix, sequence_for(f, ws), rng, ws.fast);
    else
        vector_train_vector<Variant>(ws.isa, f, ws.fit, ix, rng, ws.vector);
}

// The energies of a template fitted on the fast path; pt is the template
// prepared for it.
template <class Variant>
EnergyRow fast_score(const FrameSamples& f, const PreparedTemplate& pt, const TemplateFit& fit,
                     FastEnergyScratch& scratch) {
    EnergyRow row{};
    EnergyTriple e;
    if (!fast_global_energy<Variant>(fit, scratch, e)) {
        throw failure(msg::no_global_energy());
    }
    set_triple(row, 0, e);
    set_triple(row, 3, check_local_energy());
    if (!fast_topology_energy<Variant>(f, fit, pt, scratch, e)) {
        throw failure(msg::no_topology_energy());
    }
    set_triple(row, 6, e);
    return row;
}

// fit_and_score on the fast path.
template <class Variant>
EnergyRow fast_fit_and_score(const FrameSamples& f, const PreparedTemplate& pt, FitWorkspace& ws,
                             Lcg& rng) {
    fast_fit<Variant>(f, pt.index, ws, rng);
    return fast_score<Variant>(f, pt, ws.fit, ws.fast_energy);
}

inline EnergyRow rejected_row() {
    EnergyRow row;
    row.fill(kRejectedEnergy);
    return row;
}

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
                             FitWorkspace& ws) {
    const TemplateRecord& rec = ctx.templates->record(c);
    TemplateScore s;
    s.outcome.index = static_cast<int16_t>(c);
    s.outcome.points = rec.count;
    try {
        s.outcome.accepted = load_for_frame<Variant>(f, rec, c, ctx.SearchFactor, ws.fit);
        if (!s.outcome.accepted) {
            s.outcome.energy = rejected_row();
        } else if (ctx.path == FitPath::fast) {
            s.outcome.energy = fast_fit_and_score<Variant>(f, ctx.templates->prepared(c), ws, rng);
        } else {
            s.outcome.energy = fit_and_score<Variant>(f, ws, rng);
        }
    } catch (const RunStop& stop) {
        s.stop = stop;
    }
    return s;
}

// How many templates are fitted at a time, side by side: a group on the
// vector kernels, whose chains of dependent steps leave room for others.
inline size_t fit_group_size(const FrameContext& ctx, const FitWorkspace& ws) {
    return ctx.path == FitPath::fast && ws.isa != InstructionSet::sse2 ? kFitGroup : 1;
}

// Up to kFitGroup scores, the first ones in use.
using GroupScores = std::array<TemplateScore, kFitGroup>;

// Templates c[i] against the frame, each from its own generator state
// rng[i]: the scores and draws of as many score_template, the fits run side
// by side. A template that cannot be loaded, or is turned away, sends the
// whole group the plain way, which gives its stop or its rejection.
template <class Variant>
GroupScores score_template_group(const FrameSamples& f, const FrameContext& ctx,
                                 std::span<const int16_t> c, std::span<const Lcg> rng,
                                 FitWorkspace& ws) {
    const size_t n = std::min(c.size(), kFitGroup);
    std::array<TemplateFit*, kFitGroup> fit{&ws.fit};
    for (size_t i = 1; i < n; ++i) fit[i] = &ws.group_fits[i - 1];
    bool loaded = n > 1;
    for (size_t i = 0; i < n && loaded; ++i) {
        const TemplateRecord& rec = ctx.templates->record(c[i]);
        try {
            loaded = load_for_frame<Variant>(f, rec, c[i], ctx.SearchFactor, *fit[i]);
        } catch (const RunStop&) {
            loaded = false;
        }
    }
    GroupScores out;
    if (!loaded) {
        for (size_t i = 0; i < n; ++i) out[i] = score_template<Variant>(f, ctx, c[i], rng[i], ws);
        return out;
    }
    std::array<const PreparedTemplate*, kFitGroup> pt{};
    std::array<const TemplateIndex*, kFitGroup> ix{};
    std::array<Lcg, kFitGroup> draws{};
    std::array<Lcg*, kFitGroup> draw{};
    for (size_t i = 0; i < n; ++i) {
        pt[i] = &ctx.templates->prepared(c[i]);
        ix[i] = &pt[i]->index;
        draws[i] = rng[i];
        draw[i] = &draws[i];
    }
    vector_train_group<Variant>(ws.isa, f, std::span(fit).first(n), std::span(ix).first(n),
                                std::span(draw).first(n), ws.vector);
    for (size_t i = 0; i < n; ++i) {
        TemplateScore& s = out[i];
        s.outcome.index = c[i];
        s.outcome.points = ctx.templates->record(c[i]).count;
        s.outcome.accepted = true;
        try {
            s.outcome.energy = fast_score<Variant>(f, *pt[i], *fit[i], ws.fast_energy);
        } catch (const RunStop& stop) {
            s.stop = stop;
        }
    }
    return out;
}

// The plan's fitted templates at positions `at` (1 to kFitGroup of them),
// each from its start state; more than one are fitted side by side.
template <class Variant>
GroupScores score_fitted_at(const FramePlan& plan, const FrameContext& ctx,
                            std::span<const size_t> at, FitWorkspace& ws) {
    const size_t n = std::min(at.size(), kFitGroup);
    std::array<int16_t, kFitGroup> c{};
    std::array<Lcg, kFitGroup> rng{};
    for (size_t i = 0; i < n; ++i) {
        c[i] = plan.fitted[at[i]];
        rng[i] = plan.start_of(at[i]);
    }
    return score_template_group<Variant>(plan.samples, ctx, std::span(c).first(n),
                                         std::span(rng).first(n), ws);
}

// The plan's fitted templates k .. k + n (n from 1 to kFitGroup).
template <class Variant>
GroupScores score_fitted(const FramePlan& plan, const FrameContext& ctx, size_t k, size_t n,
                         FitWorkspace& ws) {
    std::array<size_t, kFitGroup> at{};
    for (size_t i = 0; i < at.size(); ++i) at[i] = k + i;
    return score_fitted_at<Variant>(plan, ctx, std::span(at).first(n), ws);
}

}  // namespace match
