#include "fitting/winner_search.h"

#include <algorithm>

namespace match {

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

template GridWindow search_window<SingleScale>(const FrameSamples&, const TemplateFit&, int);
template GridWindow search_window<PerAxis>(const FrameSamples&, const TemplateFit&, int);

}  // namespace match
