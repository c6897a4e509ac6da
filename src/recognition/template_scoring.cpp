/*
 * Fits templates to a frame and gives each a row of nine energies, a rejection, or the stop that
 * ended it. A template is loaded into a fit of the FitWorkspace, trained with draws from its own
 * generator state, and then measured. Templates picked from a FramePlan are trained side by side,
 * and a group that cannot be loaded whole is scored one by one instead. The workspace is
 * overwritten on the way, so two threads must not share one.
 */
#include "recognition/template_scoring.h"

#include <utility>

#include "energy/global_energy.h"
#include "energy/local_energy.h"
#include "energy/topology_energy.h"
#include "fitting/fitting_schedule.h"
#include "input/template_loading.h"
#include "state/messages.h"

namespace match {
namespace {

// A row is three triples, starting at 0, 3 and 6. Both paths must use the same places for their
// rows to be comparable.
void set_triple(EnergyRow& row, size_t first, const EnergyTriple& e) {
    row[first] = e.mean;
    row[first + 1] = e.third;
    row[first + 2] = e.tenth;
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

// Templates c[i] against the frame, each from its own generator state
// rng[i]: the scores and draws of as many score_template, the fits run side
// by side. A template that cannot be loaded, or is turned away, sends the
// whole group the plain way, which gives its stop or its rejection.
template <class Variant>
GroupScores score_template_group(const FrameSamples& f, const FrameContext& ctx,
                                 std::span<const int16_t> c, std::span<const Lcg> rng,
                                 FitWorkspace& ws) {
    const size_t n = std::min(c.size(), kFitGroup);
    // The first template uses the workspace's own fit and template i after it group_fits[i - 1],
    // so each keeps its own state through the joint training.
    std::array<TemplateFit*, kFitGroup> fit{&ws.fit};
    for (size_t i = 1; i < n; ++i) fit[i] = &ws.group_fits[i - 1];
    // A single template starts with loaded false and takes the plain way; with none, the loops do
    // nothing and the default scores come back.
    bool loaded = n > 1;
    for (size_t i = 0; i < n && loaded; ++i) {
        const TemplateRecord& rec = ctx.templates->record(c[i]);
        try {
            loaded = load_for_frame<Variant>(f, rec, c[i], ctx.SearchFactor, *fit[i]);
        } catch (const RunStop&) {
            // The stop is not lost: score_template loads the same template again below and records
            // it.
            loaded = false;
        }
    }
    GroupScores out;
    if (!loaded) {
        // Nothing has been drawn yet, so each template starts from its rng[i] just as it would
        // alone. Loads already done are repeated into ws.fit, one template after another.
        for (size_t i = 0; i < n; ++i) out[i] = score_template<Variant>(f, ctx, c[i], rng[i], ws);
        return out;
    }
    std::array<const PreparedTemplate*, kFitGroup> pt{};
    std::array<const TemplateIndex*, kFitGroup> ix{};
    std::array<Lcg, kFitGroup> draws{};
    std::array<Lcg*, kFitGroup> draw{};
    for (size_t i = 0; i < n; ++i) {
        // prepared builds a template on first use, so it is asked only after the whole group has
        // loaded. The training draws from copies, because rng is read-only.
        pt[i] = &ctx.templates->prepared(c[i]);
        ix[i] = &pt[i]->index;
        draws[i] = rng[i];
        draw[i] = &draws[i];
    }
    vector_train_group<Variant>(ws.isa, f, std::span(fit).first(n), std::span(ix).first(n),
                                std::span(draw).first(n), ws.vector);
    // The fits are measured in turn, since they share one scratch. Each has its own try, so a stop
    // in one leaves the other scores intact. accepted is true because this point is reached only
    // if every load returned true.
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

}  // namespace

// There are three outcomes: true when the template is loaded and accepted, false when it is turned
// away, and a throw when load_template returns a refusal.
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

// ws.fit must already hold the loaded template; it is trained in place and then measured. If an
// energy cannot be had this throws, so no partly filled row is returned.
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

// Only the sse2 branch needs the sequence from sequence_for; any other instruction set goes to
// vector_train_vector, which takes none and works in ws.vector. As in fit_and_score, ws.fit must
// be loaded first.
template <class Variant>
void fast_fit(const FrameSamples& f, const TemplateIndex& ix, FitWorkspace& ws, Lcg& rng) {
    if (ws.isa == InstructionSet::sse2)
        fast_train_vector<Variant>(f, ws.fit, ix, sequence_for(f, ws), rng, ws.fast);
    else
        vector_train_vector<Variant>(ws.isa, f, ws.fit, ix, rng, ws.vector);
}

EnergyRow rejected_row() {
    EnergyRow row;
    row.fill(kRejectedEnergy);
    return row;
}

// rng is taken by value, so the draws made here leave the caller's generator where it was.
template <class Variant>
TemplateScore score_template(const FrameSamples& f, const FrameContext& ctx, int c, Lcg rng,
                             FitWorkspace& ws) {
    const TemplateRecord& rec = ctx.templates->record(c);
    TemplateScore s;
    // Set before the try, so that a template that stops still carries its number and point count.
    s.outcome.index = static_cast<int16_t>(c);
    s.outcome.points = rec.count;
    try {
        s.outcome.accepted = load_for_frame<Variant>(f, rec, c, ctx.SearchFactor, ws.fit);
        // A rejection is a result and not a stop: the template gets a full row of kRejectedEnergy,
        // and nothing is fitted or drawn.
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

template <class Variant>
GroupScores score_fitted_at(const FramePlan& plan, const FrameContext& ctx,
                            std::span<const size_t> at, FitWorkspace& ws) {
    // at holds positions in plan.fitted, not template numbers. With fitted = {4, 9, 12} and at =
    // {2, 0} the templates are 12 and 4, and entry 0 of the result belongs to 12. Positions beyond
    // the first kFitGroup are ignored.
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

template <class Variant>
GroupScores score_fitted(const FramePlan& plan, const FrameContext& ctx, size_t k, size_t n,
                         FitWorkspace& ws) {
    // k = 16 and n = 3 give positions 16, 17 and 18. n must not exceed kFitGroup, since first(n)
    // needs that many entries, and k + n must stay within plan.fitted.
    std::array<size_t, kFitGroup> at{};
    for (size_t i = 0; i < at.size(); ++i) at[i] = k + i;
    return score_fitted_at<Variant>(plan, ctx, std::span(at).first(n), ws);
}

// The template bodies are in this source, so others can link only to the variants instantiated
// here; a new Variant needs a line for each of these functions.
template bool load_for_frame<SingleScale>(const FrameSamples&, const TemplateRecord&, int, int16_t,
                                          TemplateFit&);
template bool load_for_frame<PerAxis>(const FrameSamples&, const TemplateRecord&, int, int16_t,
                                      TemplateFit&);
template EnergyRow fit_and_score<SingleScale>(const FrameSamples&, FitWorkspace&, Lcg&);
template EnergyRow fit_and_score<PerAxis>(const FrameSamples&, FitWorkspace&, Lcg&);
template void fast_fit<SingleScale>(const FrameSamples&, const TemplateIndex&, FitWorkspace&, Lcg&);
template void fast_fit<PerAxis>(const FrameSamples&, const TemplateIndex&, FitWorkspace&, Lcg&);
template TemplateScore score_template<SingleScale>(const FrameSamples&, const FrameContext&, int,
                                                   Lcg, FitWorkspace&);
template TemplateScore score_template<PerAxis>(const FrameSamples&, const FrameContext&, int, Lcg,
                                               FitWorkspace&);
template GroupScores score_fitted_at<SingleScale>(const FramePlan&, const FrameContext&,
                                                  std::span<const size_t>, FitWorkspace&);
template GroupScores score_fitted_at<PerAxis>(const FramePlan&, const FrameContext&,
                                              std::span<const size_t>, FitWorkspace&);
template GroupScores score_fitted<SingleScale>(const FramePlan&, const FrameContext&, size_t,
                                               size_t, FitWorkspace&);
template GroupScores score_fitted<PerAxis>(const FramePlan&, const FrameContext&, size_t, size_t,
                                           FitWorkspace&);

}  // namespace match
