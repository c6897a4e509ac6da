// One template against one frame: load it, test its density and, when it
// passes, fit it and score its nine energies, on the reference path or the
// fast path. Touches only its own workspace and generator, and reads the
// frame and the prepared template, so templates can be scored side by side.
#pragma once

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
#include "input/support_file.h"
#include "input/template_loading.h"
#include "recognition/fit_path.h"
#include "recognition/frame_outcome.h"
#include "recognition/template_library.h"
#include "state/capacities.h"
#include "state/lcg.h"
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
            load_template<Variant>(rec, char_no, f.pattern_no, SearchFactor, fit, accepted)) {
        throw failure(r.message);
    }
    return accepted;
}

inline std::span<int16_t> sequence_for(const FrameSamples& f, FitWorkspace& ws) {
    if (ws.sequence.size() < static_cast<size_t>(f.pattern_no))
        ws.sequence.resize(static_cast<size_t>(f.pattern_no));
    return {ws.sequence.data(), static_cast<size_t>(f.pattern_no)};
}

// Fits and scores a loaded, accepted template: the reference.
template <class Variant>
EnergyRow fit_and_score(const FrameSamples& f, FitWorkspace& ws, Lcg& rng) {
    train_vector<Variant>(f, ws.fit, sequence_for(f, ws), rng);
    EnergyRow row{};
    EnergyTriple e;
    if (!check_global_energy<Variant>(ws.fit, ws.scratch, e)) {
        throw failure("divide by 0 : count1 in check_energy_global1\n");
    }
    set_triple(row, 0, e);
    set_triple(row, 3, check_local_energy());
    if (!check_topology_energy<Variant>(f, ws.fit, ws.scratch, e)) {
        throw failure("divide by 0 : count1 in check_energy_topology\n");
    }
    set_triple(row, 6, e);
    return row;
}

// The same on the fast path; pt is the template prepared for it.
template <class Variant>
EnergyRow fast_fit_and_score(const FrameSamples& f, const PreparedTemplate& pt, FitWorkspace& ws,
                             Lcg& rng) {
    fast_train_vector<Variant>(f, ws.fit, pt.index, sequence_for(f, ws), rng, ws.fast);
    EnergyRow row{};
    EnergyTriple e;
    if (!fast_global_energy<Variant>(ws.fit, ws.fast_energy, e)) {
        throw failure("divide by 0 : count1 in check_energy_global1\n");
    }
    set_triple(row, 0, e);
    set_triple(row, 3, check_local_energy());
    if (!fast_topology_energy<Variant>(f, ws.fit, pt, ws.fast_energy, e)) {
        throw failure("divide by 0 : count1 in check_energy_topology\n");
    }
    set_triple(row, 6, e);
    return row;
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
    std::optional<std::string> stop;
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
        s.stop = stop.message;
    }
    return s;
}

}  // namespace match
