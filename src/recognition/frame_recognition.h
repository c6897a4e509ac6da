// Recognising one frame in the calling thread, apart from any screen, report
// or thread pool: every fitted template of the plan scored from its own
// start state, then the frame assembled and ranked. For tests, benchmarks
// and any caller that has a frame and no screen.
#pragma once

#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/template_scoring.h"
#include "state/rank_tables.h"

namespace match {

template <class Variant>
FrameRecognition recognise_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws) {
    RankTables tables;
    return assemble_frame<Variant>(plan, *ctx.templates, ctx.weights, tables, [&](size_t k) {
        return score_template<Variant>(plan.samples, ctx, plan.fitted[k], plan.start_of(k), ws);
    });
}

}  // namespace match
