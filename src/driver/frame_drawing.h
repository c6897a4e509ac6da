// A frame on the screen, drawn in the serial run's order as its assembly
// meets the templates: the frame start (its samples in column ImageNo), each
// template's progress segment and cell, then the candidates of a whole frame.
// The serial run draws while it assembles; the cluster replays a received
// outcome through the same steps (draw_frame). The steps are in
// frame_drawing.cpp, instantiated there for both variants.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "input/support_file.h"
#include "platform/graphics.h"
#include "recognition/frame_outcome.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"
#include "state/stop.h"
#include "state/variant.h"

namespace match {

template <class Variant>
class FrameDrawing {
  public:
    // seen: whether anything will show the screen (a window, a --screen
    // file); when nothing will, nothing is drawn.
    FrameDrawing(Graphics& g, const FrameSamples& samples, int char_num, int32_t ImageNo,
                 bool seen = true);

    void template_start(int c);
    void template_loaded(int c, const TemplateRecord& rec, bool accepted);
    void template_scored(int) {}
    void candidates(std::span<const int16_t> chosen);

  private:
    Graphics& g_;
    int char_num_;
    int32_t ImageNo_;
    bool seen_;
};

// A frame whose outcome is known, drawn as the serial run drew it: up to
// the template that stopped it, when one did, else whole with its candidates.
template <class Variant>
void draw_frame(Graphics& g, const FramePlan& plan, const TemplateLibrary& library,
                const FrameOutcome& outcome, const std::optional<RunStop>& stop, int32_t ImageNo);

extern template class FrameDrawing<SingleScale>;
extern template class FrameDrawing<PerAxis>;
extern template void draw_frame<SingleScale>(Graphics&, const FramePlan&, const TemplateLibrary&,
                                             const FrameOutcome&, const std::optional<RunStop>&,
                                             int32_t);
extern template void draw_frame<PerAxis>(Graphics&, const FramePlan&, const TemplateLibrary&,
                                         const FrameOutcome&, const std::optional<RunStop>&,
                                         int32_t);

}  // namespace match
