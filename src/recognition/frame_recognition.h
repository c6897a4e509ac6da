// Recognising one frame in the calling thread, apart from any screen, report
// or thread pool: every fitted template of the plan scored from its own
// start state, then the frame assembled and ranked (or only scored). For
// tests, benchmarks and any caller that has a frame and no screen. The
// bodies are in frame_recognition.cpp, instantiated there for both variants.
#pragma once

#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/template_scoring.h"
#include "state/variant.h"

namespace match {

// Every fitted template of the plan scored and collected in template order,
// not ranked: for callers with more templates than the ranking's tables hold
// or a ranking of their own.
template <class Variant>
FrameRecognition score_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws);

// The same, ranked by the variant's ranking when no template stops the frame.
template <class Variant>
FrameRecognition recognise_frame(const FramePlan& plan, const FrameContext& ctx, FitWorkspace& ws);

extern template FrameRecognition score_frame<SingleScale>(const FramePlan&, const FrameContext&,
                                                          FitWorkspace&);
extern template FrameRecognition score_frame<PerAxis>(const FramePlan&, const FrameContext&,
                                                      FitWorkspace&);
extern template FrameRecognition recognise_frame<SingleScale>(const FramePlan&, const FrameContext&,
                                                              FitWorkspace&);
extern template FrameRecognition recognise_frame<PerAxis>(const FramePlan&, const FrameContext&,
                                                          FitWorkspace&);

}  // namespace match
