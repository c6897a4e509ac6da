// A frame on the screen, drawn in the serial run's order as its assembly
// meets the templates: the frame start (its samples in column ImageNo), each
// template's progress segment and cell, then the candidates of a whole frame.
// The serial run draws while it assembles; the cluster replays a received
// outcome through the same steps (draw_frame).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/results_table.h"
#include "input/support_file.h"
#include "platform/graphics.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_outcome.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"
#include "state/stop.h"

namespace match {

template <class Variant>
class FrameDrawing {
  public:
    // seen: whether anything will show the screen (a window, a --screen
    // file); when nothing will, nothing is drawn.
    FrameDrawing(Graphics& g, const FrameSamples& samples, int char_num, int32_t ImageNo,
                 bool seen = true)
        : g_(g), char_num_(char_num), ImageNo_(ImageNo), seen_(seen) {
        if (seen_) show_frame_start<Variant>(g_, samples, ImageNo_);
    }

    void template_start(int c) {
        if (seen_) show_template_segment(g_, c, char_num_);
    }
    void template_loaded(int c, const TemplateRecord& rec, bool accepted) {
        if (seen_) show_template<Variant>(g_, rec.points, c, accepted);
    }
    void template_scored(int) {}
    void candidates(std::span<const int16_t> chosen) {
        if (seen_) show_candidates<Variant>(g_, chosen, ImageNo_);
    }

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
                const FrameOutcome& outcome, const std::optional<RunStop>& stop, int32_t ImageNo) {
    FrameDrawing<Variant> drawing(g, plan.samples, library.size(), ImageNo);
    const size_t before = outcome.templates.size();  // scored before the stop, if any
    TemplateScore stopped, scored;
    stopped.stop = stop;
    collect_templates(
        plan, library,
        [&](size_t k) -> const TemplateScore& {
            const size_t c = static_cast<size_t>(plan.fitted[k]);
            if (c >= before) return stopped;
            scored.outcome = outcome.templates[c];
            return scored;
        },
        drawing);
    if (!stop) drawing.candidates(outcome.candidates);
}

}  // namespace match
