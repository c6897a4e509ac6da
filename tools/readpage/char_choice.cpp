#include "char_choice.h"

#include <algorithm>

namespace match {

ReadChar choose_char(const Recognised& r, const CharPlace& place, const TemplateSet& set) {
    ReadChar out;
    if (!r.fitted || r.order.empty()) return out;
    // The near candidates that fit the place first, in their order; then
    // every other candidate in its order.
    std::vector<char32_t> ranked;
    const size_t depth = std::min(kPlaceDepth, r.order.size());
    for (size_t i = 0; i < depth; ++i) {
        const char32_t c = set.chars[size_t(r.order[i])];
        if (fits_place(place, expected_place(c))) ranked.push_back(c);
    }
    for (int16_t t : r.order) {
        const char32_t c = set.chars[size_t(t)];
        if (std::find(ranked.begin(), ranked.end(), c) == ranked.end()) ranked.push_back(c);
    }
    out.ch = ranked.front();
    out.confidence = 1.0f;
    for (size_t i = 1; i < ranked.size() && out.alternatives.size() < kAlternatives; ++i)
        out.alternatives.push_back(ranked[i]);
    return out;
}

}  // namespace match
