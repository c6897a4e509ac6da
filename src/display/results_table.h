// The results table drawn over the graphics layer: per frame the template
// area clear, the sample plot, the progress bar, every template's cell and
// the chosen candidates copied into the frame's column. The layout of each
// program is its own (display/layout.h); the driver calls these steps in its
// loop order. The steps are drawn in results_table.cpp, instantiated there
// for both variants.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "platform/graphics.h"
#include "state/frame_record.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

// Frame start: clear the template area, plot the samples in column ImageNo,
// draw the empty progress bar and set the solid fill for the segments.
template <class Variant>
void show_frame_start(Graphics& g, const FrameSamples& frame, int32_t ImageNo);

// The progress-bar segment of template c of char_num, before it is read.
void show_template_segment(Graphics& g, int c, int char_num);

// Template c's support points in its cell, grey when rejected, yellow when accepted.
template <class Variant>
void show_template(Graphics& g, const TemplateFit& tmpl, int c, bool accepted);
// The same from the template's points as read, (pos_x, pos_y) each: what a
// loaded template holds, without loading it.
template <class Variant>
void show_template(Graphics& g, std::span<const std::pair<int16_t, int16_t>> points, int c,
                   bool accepted);

// The candidates, best first: outline each one's cell and copy it into column ImageNo.
template <class Variant>
void show_candidates(Graphics& g, std::span<const int16_t> candidates, int32_t ImageNo);

// axmatch: the separator line (start-up) and the page clear after every 25 frames.
void show_separator(Graphics& g);
void show_page_clear(Graphics& g);

extern template void show_frame_start<SingleScale>(Graphics&, const FrameSamples&, int32_t);
extern template void show_frame_start<PerAxis>(Graphics&, const FrameSamples&, int32_t);
extern template void show_template<SingleScale>(Graphics&, const TemplateFit&, int, bool);
extern template void show_template<PerAxis>(Graphics&, const TemplateFit&, int, bool);
extern template void show_template<SingleScale>(Graphics&,
                                                std::span<const std::pair<int16_t, int16_t>>, int,
                                                bool);
extern template void show_template<PerAxis>(Graphics&, std::span<const std::pair<int16_t, int16_t>>,
                                            int, bool);
extern template void show_candidates<SingleScale>(Graphics&, std::span<const int16_t>, int32_t);
extern template void show_candidates<PerAxis>(Graphics&, std::span<const int16_t>, int32_t);

}  // namespace match
