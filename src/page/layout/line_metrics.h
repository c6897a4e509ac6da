// A line's metrics fitted from its characters: the baseline through the
// bottoms of the letters that sit on it (descenders left out), and the two
// heights letters reach above it, the x-height (a, c, x) and the cap height
// (A, H, and the ascenders b, d, h). A line whose letters give only one of
// the two (all capitals, or only short letters) takes the other from the
// page's ratio of x-height to cap height.
#pragma once

#include <span>
#include <vector>

#include "page/layout/page_layout.h"

namespace match {

// Metrics from the letter-sized characters (at least tall_from rows high).
// When only one height shows, both heights are set to it and two_heights is
// false.
struct FittedMetrics {
    LineMetrics metrics;
    bool two_heights = false;
};
FittedMetrics fit_line_metrics(std::span<const PageChar> chars, double tall_from);

// Fits every line and settles the lines of one height by the page's ratio
// and typical cap height.
void fit_page_metrics(std::vector<TextLine>& lines, double tall_from);

}  // namespace match
