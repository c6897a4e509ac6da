// Winner search: for one sample, the support point whose fixed grid position
// lies in the search window around the sample's place in the glyph grid and
// whose current weight is nearest to the sample. Reports the winner's grid
// position; (0, 0) when no point qualifies.
#pragma once

#include <algorithm>
#include <cstdint>

#include "state/frame_record.h"
#include "state/template_record.h"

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

template <class Variant>
GridWindow search_window(const FrameSamples& f, const TemplateFit& t, int pattern) {
    const float* sample = &f.input_data[static_cast<size_t>(2 * pattern)];
    // Mapped into the glyph grid and truncated toward zero; 32 bits, since the
    // window can reach beyond 16 bits for a wide template.
    const auto xx = static_cast<int32_t>(double{sample[0]} * Variant::char_scale_x(t) +
                                         double{t.char_center_x});
    const auto yy = static_cast<int32_t>(double{sample[1]} * Variant::char_scale_y(t) +
                                         double{t.char_center_y});
    return {std::max<int32_t>(xx - t.search_width, t.char_min_x),
            std::min<int32_t>(xx + t.search_width, t.char_max_x),
            std::max<int32_t>(yy - t.search_height, t.char_min_y),
            std::min<int32_t>(yy + t.search_height, t.char_max_y)};
}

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
