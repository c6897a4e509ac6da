/*
 * Scores a planned frame in the calling thread and, in recognise_frame, ranks it as well.
 * collect_templates asks for the fits in ascending order, and score_frame answers from a buffer
 * that it refills one group at a time.
 */
#include "recognition/frame_recognition.h"

#include <algorithm>

#include "state/rank_tables.h"

namespace match {

template <class Variant>
FrameRecognition score_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws) {
    // A group at a time, as the threads score them; a group's later scores
    // wait for their turn.
    const size_t group = fit_group_size(ctx, ws);
    GroupScores scores;
    return collect_templates(
        plan, *ctx.templates,
        [&](size_t k) {
            // With groups of 4 and 6 fits, k = 0 scores fits 0 to 3 and k = 4 the last 2. This
            // relies on k rising by one from 0: a skipped group start would leave the previous
            // group's scores in place.
            if (k % group == 0)
                scores = score_fitted<Variant>(plan, ctx, k,
                                               std::min(group, plan.fitted.size() - k), ws);
            return scores[k % group];
        },
        NoSteps{});
}

template <class Variant>
FrameRecognition recognise_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws) {
    FrameRecognition r = score_frame<Variant>(plan, ctx, ws);
    // A stopped frame goes back with the templates met so far, without total_rank or candidates.
    if (!r.stop) {
        RankTables tables;
        rank_frame(r.outcome, tables, ctx.weights, Variant::kCandidates);
    }
    return r;
}

template FrameRecognition score_frame<SingleScale>(const FramePlan&, const FrameContext&,
                                                   FitWorkspace&);
template FrameRecognition score_frame<PerAxis>(const FramePlan&, const FrameContext&,
                                               FitWorkspace&);
template FrameRecognition recognise_frame<SingleScale>(const FramePlan&, const FrameContext&,
                                                       FitWorkspace&);
template FrameRecognition recognise_frame<PerAxis>(const FramePlan&, const FrameContext&,
                                                   FitWorkspace&);

}  // namespace match
