// One template against one frame: load it, test its density and, when it
// passes, fit it and score its nine energies, on the reference path or the
// fast path. Touches only its own workspace and generator, and reads the
// frame and the prepared template, so templates can be scored side by side.
#pragma once

#include <memory>
#include <span>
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
#include "recognition/frame_outcome.h"
#include "state/capacities.h"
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

}  // namespace match
