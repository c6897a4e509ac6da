// Recognising one frame in the calling thread, apart from any screen, report
// or thread pool: every fitted template of the plan scored from its own
// start state, then the frame assembled and ranked (or only scored). For tests, benchmarks
// and any caller that has a frame and no screen.
#pragma once

#include <array>

#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/template_scoring.h"
#include "state/rank_tables.h"

namespace match {

// Every fitted template of the plan scored and collected in template order,
// not ranked: for callers with more templates than the ranking's tables hold
// or a ranking of their own.
template <class Variant>
FrameRecognition score_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws) {
    if (!fits_in_pairs(ctx, ws)) {
        return collect_templates(
            plan, *ctx.templates,
            [&](size_t k) {
                return score_template<Variant>(plan.samples, ctx, plan.fitted[k], plan.start_of(k),
                                               ws);
            },
            NoSteps{});
    }
    // Two at a time, as the threads score them; a pair's second score waits
    // for its turn.
    std::array<TemplateScore, 2> pair;
    return collect_templates(
        plan, *ctx.templates,
        [&](size_t k) {
            if (k % 2 == 1) return pair[1];
            if (k + 1 == plan.fitted.size())
                return score_template<Variant>(plan.samples, ctx, plan.fitted[k], plan.start_of(k),
                                               ws);
            pair = score_template_pair<Variant>(plan.samples, ctx,
                                                {plan.fitted[k], plan.fitted[k + 1]},
                                                {plan.start_of(k), plan.start_of(k + 1)}, ws);
            return pair[0];
        },
        NoSteps{});
}

template <class Variant>
FrameRecognition recognise_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws) {
    FrameRecognition r = score_frame<Variant>(plan, ctx, ws);
    if (!r.stop) {
        RankTables tables;
        rank_frame(r.outcome, tables, ctx.weights, Variant::kCandidates);
    }
    return r;
}

}  // namespace match
