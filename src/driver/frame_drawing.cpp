/*
 * Draws one frame step by step, passing each step on to the results table only when the screen is
 * seen. Constructing a FrameDrawing already draws the frame start, so it has to exist before the
 * template steps, and the candidates come last. draw_frame runs a finished outcome through the
 * same class by handing the drawing to collect_templates together with a callback that supplies
 * the scores.
 */
#include "driver/frame_drawing.h"

#include "display/results_table.h"
#include "recognition/frame_assembly.h"

namespace match {

template <class Variant>
FrameDrawing<Variant>::FrameDrawing(Graphics& g, const FrameSamples& samples, int char_num,
                                    int32_t ImageNo, bool seen)
    : g_(g), char_num_(char_num), ImageNo_(ImageNo), seen_(seen) {
    if (seen_) show_frame_start<Variant>(g_, samples, ImageNo_);
}

template <class Variant>
void FrameDrawing<Variant>::template_start(int c) {
    if (seen_) show_template_segment(g_, c, char_num_);
}

template <class Variant>
void FrameDrawing<Variant>::template_loaded(int c, const TemplateRecord& rec, bool accepted) {
    if (seen_) show_template<Variant>(g_, rec.points, c, accepted);
}

template <class Variant>
void FrameDrawing<Variant>::candidates(std::span<const int16_t> chosen) {
    if (seen_) show_candidates<Variant>(g_, chosen, ImageNo_);
}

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
            // outcome.templates is indexed by template number, so k goes through plan.fitted
            // first. With 12 entries, template 11 yields its outcome and template 12 yields the
            // stop, which also keeps the index in range.
            if (c >= before) return stopped;
            // One object serves every call, so a returned reference keeps its values only until
            // the next call.
            scored.outcome = outcome.templates[c];
            return scored;
        },
        drawing);
    if (!stop) drawing.candidates(outcome.candidates);
}

template class FrameDrawing<SingleScale>;
template class FrameDrawing<PerAxis>;
template void draw_frame<SingleScale>(Graphics&, const FramePlan&, const TemplateLibrary&,
                                      const FrameOutcome&, const std::optional<RunStop>&, int32_t);
template void draw_frame<PerAxis>(Graphics&, const FramePlan&, const TemplateLibrary&,
                                  const FrameOutcome&, const std::optional<RunStop>&, int32_t);

}  // namespace match
