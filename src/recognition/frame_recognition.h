// Recognising one frame in the calling thread, apart from any screen, report
// or thread pool: every fitted template of the plan scored from its own
// start state, then the frame assembled and ranked (or only scored). For tests, benchmarks
// and any caller that has a frame and no screen.
#pragma once

#include <algorithm>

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
    // A group at a time, as the threads score them; a group's later scores
    // wait for their turn.
    const size_t group = fit_group_size(ctx, ws);
    GroupScores scores;
    return collect_templates(
        plan, *ctx.templates,
        [&](size_t k) {
            if (k % group == 0)
                scores =
                    score_fitted<Variant>(plan, ctx, k, std::min(group, plan.fitted.size() - k), ws);
            return scores[k % group];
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
