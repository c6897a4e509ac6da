// One template against one frame: load it, test its density and, when it
// passes, fit it and score its nine energies. Touches only its own template
// record, scratch and generator, and reads the frame, so templates can be
// scored side by side.
#pragma once

#include <span>

#include "driver/run_report.h"
#include "driver/run_stop.h"
#include "energy/global_energy.h"
#include "energy/local_energy.h"
#include "energy/topology_energy.h"
#include "fitting/fitting_schedule.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "state/capacities.h"

namespace match {

struct FitWorkspace {
    TemplateFit fit;
    EnergyScratch scratch;
    std::vector<int16_t> sequence;
};

inline void set_triple(EnergyRow& row, size_t first, const EnergyTriple& e) {
    row[first] = e.mean;
    row[first + 1] = e.third;
    row[first + 2] = e.tenth;
}

// Loads template char_no into ws.fit; throws RunStop when the record cannot
// be loaded. Returns whether it passed the density test.
template <class Variant>
bool load_for_frame(const FrameSamples& f, const TemplateRecord& rec, int char_no,
                    int16_t SearchFactor, FitWorkspace& ws) {
    bool accepted = false;
    if (LoadRefusal r =
            load_template<Variant>(rec, char_no, f.pattern_no, SearchFactor, ws.fit, accepted)) {
        throw failure(r.message);
    }
    return accepted;
}

// Fits and scores a loaded, accepted template.
template <class Variant>
EnergyRow fit_and_score(const FrameSamples& f, FitWorkspace& ws, Lcg& rng) {
    ws.sequence.resize(static_cast<size_t>(f.pattern_no));
    train_vector<Variant>(f, ws.fit, ws.sequence, rng);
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

inline EnergyRow rejected_row() {
    EnergyRow row;
    row.fill(kRejectedEnergy);
    return row;
}

}  // namespace match
