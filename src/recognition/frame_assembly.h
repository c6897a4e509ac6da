// Frame assembly: a frame's template outcomes put together in template
// order, then ranked into the frame's outcome. The one place that decides
// what a frame's outcome is, whoever computed the scores: the serial run
// (from its thread pool), a cluster process (from its chunk), the cluster's
// replay for the screen (from the outcome it received) or a caller without
// any screen (recognise_frame).
//
// Assembly runs in two steps so that another ranking can take the second
// one's place: collect_templates, then rank_frame. Templates that are not
// fitted are rejected by density, or stop the frame when their record cannot
// be loaded; neither needs loading, the library knows why a record is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "recognition/frame_outcome.h"
#include "recognition/frame_plan.h"
#include "recognition/ranking.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/rank_tables.h"
#include "state/stop.h"

namespace match {

// One frame's outcome (its column left to the caller), or the first stop in
// template order with the templates met before it.
struct FrameRecognition {
    FrameOutcome outcome;
    std::optional<RunStop> stop;
};

// What a frame's assembly tells whoever draws it, in the serial run's order:
// for each template its start, then (unless it stops the frame there) its
// cell, then for a fitted one, once its score is in, that it was scored.
struct NoSteps {
    void template_start(int) {}
    void template_loaded(int, const TemplateRecord&, bool) {}
    void template_scored(int) {}
};

// The outcome of a template that is not fitted: rejected by the density test.
inline TemplateOutcome rejected_outcome(const TemplateRecord& rec, int c) {
    TemplateOutcome t;
    t.index = static_cast<int16_t>(c);
    t.points = rec.count;
    t.energy = rejected_row();
    return t;
}

// The frame's templates in order, up to the first stop. score_of(k) gives
// the score of fit k (the template plan.fitted[k]); steps sees each template
// as it is met.
template <class ScoreOf, class Steps>
FrameRecognition collect_templates(const FramePlan& plan, const TemplateLibrary& library,
                                   ScoreOf&& score_of, Steps&& steps) {
    FrameRecognition r;
    r.outcome.frame = plan.frame;
    r.outcome.samples = plan.samples.pattern_no();
    r.outcome.center[0] = plan.samples.image_center_x;
    r.outcome.center[1] = plan.samples.image_center_y;
    size_t k = 0;  // the next fit
    for (int c = 0; c < library.size(); ++c) {
        steps.template_start(c);
        const bool fitted = k < plan.fitted.size() && plan.fitted[k] == c;
        if (const LoadRefusal& refusal = library.refusal(c, fitted)) {
            r.stop = refusal;
            return r;
        }
        steps.template_loaded(c, library.record(c), fitted);
        if (!fitted) {
            r.outcome.templates.push_back(rejected_outcome(library.record(c), c));
            continue;
        }
        const TemplateScore& s = score_of(k++);
        if (s.stop) {
            r.stop = s.stop;
            return r;
        }
        r.outcome.templates.push_back(s.outcome);
        steps.template_scored(c);
    }
    return r;
}

// Ranks the scored templates of out into its total_rank and the first
// `candidates` of its candidates.
inline void rank_frame(FrameOutcome& out, RankTables& tables, const ItemWeights& weights,
                       int candidates) {
    const int n = static_cast<int>(out.templates.size());
    for (int c = 0; c < n; ++c)
        tables.energy[static_cast<size_t>(c)] = out.templates[static_cast<size_t>(c)].energy;
    const auto chosen = rank_templates(tables, n, weights, candidates);
    out.total_rank.assign(tables.total_rank.begin(), tables.total_rank.begin() + n);
    out.candidates.assign(chosen.begin(), chosen.end());
}

// Both steps with the variant's ranking: a frame without a stop is ranked.
template <class Variant, class ScoreOf, class Steps = NoSteps>
FrameRecognition assemble_frame(const FramePlan& plan, const TemplateLibrary& library,
                                const ItemWeights& weights, RankTables& tables, ScoreOf&& score_of,
                                Steps&& steps = {}) {
    FrameRecognition r = collect_templates(plan, library, score_of, steps);
    if (!r.stop) rank_frame(r.outcome, tables, weights, Variant::kCandidates);
    return r;
}

}  // namespace match
