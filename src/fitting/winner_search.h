// Winner search: for one sample, the support point whose fixed grid position
// lies in the search window around the sample's place in the glyph grid and
// whose current weight is nearest to the sample. Reports the winner's grid
// position; (0, 0) when no point qualifies.
//
// The window is the variant's part, instantiated for both in
// winner_search.cpp. find_closest stays inline: it is the reference fit's
// step for every presentation and compiles into the fit's loop, which calls
// the window. Measured on the reference path, find_closest out of line as
// well ran 6 to 7% slower, and the window inline too 7 to 11% slower.
#pragma once

#include <cstdint>

#include "state/frame_record.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

// Squared distance between sample `pattern` and support point p's weight.
inline double distance(const FrameSamples& f, const TemplateFit& t, int pattern, int p) {
    const support_type& s = t.char_support[static_cast<size_t>(p)];
    const float* sample = &f.input_data[static_cast<size_t>(2 * pattern)];
    double sum = 0.0;
    double tmp = double{sample[0]} - double{s.weight[0]};
    sum = tmp * tmp + sum;
    tmp = double{sample[1]} - double{s.weight[1]};
    sum = tmp * tmp + sum;
    return sum;
}

// The search window of a sample, clipped to the template's box.
struct GridWindow {
    int32_t i1, i2, j1, j2;
    bool contains(const support_type& s) const {
        return i1 <= s.pos_x && s.pos_x <= i2 && j1 <= s.pos_y && s.pos_y <= j2;
    }
};

// The window of sample `pattern`: its place mapped into the glyph grid by
// the variant's scale, widened by the template's search reach and clipped
// to its box.
template <class Variant>
GridWindow search_window(const FrameSamples& f, const TemplateFit& t, int pattern);

extern template GridWindow search_window<SingleScale>(const FrameSamples&, const TemplateFit&, int);
extern template GridWindow search_window<PerAxis>(const FrameSamples&, const TemplateFit&, int);

// The winner of sample `pattern` among the points in its window: the first
// nearest, in point order, into (*ix, *iy).
template <class Variant>
void find_closest(const FrameSamples& f, const TemplateFit& t, int pattern, int* ix, int* iy) {
    const GridWindow w = search_window<Variant>(f, t, pattern);
    int min_x = 0, min_y = 0;
    double dist = 1000000.0;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        if (!w.contains(s)) continue;
        const double tmp = distance(f, t, pattern, p);
        if (tmp < dist) {
            min_x = s.pos_x;
            min_y = s.pos_y;
            dist = tmp;
        }
    }
    *ix = min_x;
    *iy = min_y;
}

}  // namespace match
