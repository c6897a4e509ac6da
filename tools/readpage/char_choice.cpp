#include "char_choice.h"

#include <algorithm>

namespace match {

ReadChar choose_char(const Recognised& r, const CharPlace& place, const PageTemplates& set) {
    ReadChar out;
    if (!r.fitted || r.order.empty()) return out;
    // The candidates that fit the place, in their order, make the reading
    // and its alternatives, unless the first of them is far down the list:
    // then the place is more likely mismeasured, and every candidate counts.
    std::vector<char32_t> fitting, all;
    size_t first_fit = r.order.size();
    for (size_t i = 0; i < r.order.size(); ++i) {
        const char32_t c = set.chars[size_t(r.order[i])];
        all.push_back(c);
        if (!fits_place(place, expected_place(c))) continue;
        if (fitting.empty()) first_fit = i;
        fitting.push_back(c);
    }
    const std::vector<char32_t>& ranked = first_fit < kPlaceDepth ? fitting : all;
    out.ch = ranked.front();
    out.confidence = 1.0f;
    for (size_t i = 1; i < ranked.size() && out.alternatives.size() < kAlternatives; ++i)
        out.alternatives.push_back(ranked[i]);
    return out;
}

}  // namespace match
