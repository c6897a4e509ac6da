#include "char_choice.h"

#include <algorithm>

namespace match {
namespace {

// With a learned ranking, the winner's probability; else the margin of the
// winner over the runner-up in weighted places (their place sums'
// difference), mapped to 0..1: one place in every weighted criterion gives
// one half.
float confidence_of(const Recognised& r, int16_t best, int16_t next) {
    const auto& probabilities = r.outcome.probabilities;
    if (!probabilities.empty()) {
        const auto& c = r.outcome.candidates;
        const auto at = size_t(std::find(c.begin(), c.end(), best) - c.begin());
        return at < probabilities.size() ? probabilities[at] : 0.0f;
    }
    const auto& sums = r.outcome.total_rank;
    if (size_t(std::max(best, next)) >= sums.size()) return 0.0f;
    const double gap = std::max(0, sums[size_t(next)] - sums[size_t(best)]);
    return static_cast<float>(gap / (gap + kConfidentMargin));
}

}  // namespace

ReadChar choose_char(const Recognised& r, const CharPlace& place, const PageTemplates& set) {
    ReadChar out;
    if (!r.fitted || r.order.empty()) return out;
    const auto best = size_t(r.order.front());
    if (best < r.outcome.templates.size() && r.outcome.templates[best].energy[0] > kNoFit)
        return out;
    // The candidates that fit the place, in their order, make the reading
    // and its alternatives, unless the first of them is far down the list:
    // then the place is more likely mismeasured, and every candidate counts.
    std::vector<char32_t> fitting, all;
    std::vector<int16_t> fitting_t, all_t;
    size_t first_fit = r.order.size();
    for (size_t i = 0; i < r.order.size(); ++i) {
        const char32_t c = set.chars[size_t(r.order[i])];
        // A set with several templates of a character: its best one stands for it.
        if (std::find(all.begin(), all.end(), c) != all.end()) continue;
        all.push_back(c);
        all_t.push_back(r.order[i]);
        if (!fits_place(place, expected_place(c))) continue;
        if (fitting.empty()) first_fit = i;
        fitting.push_back(c);
        fitting_t.push_back(r.order[i]);
    }
    const bool by_place = first_fit < kPlaceDepth;
    const std::vector<char32_t>& ranked = by_place ? fitting : all;
    const std::vector<int16_t>& templates = by_place ? fitting_t : all_t;
    out.ch = ranked.front();
    out.confidence = templates.size() < 2 ? 1.0f : confidence_of(r, templates[0], templates[1]);
    const bool probabilities = !r.outcome.probabilities.empty();
    for (size_t i = 1; i < ranked.size() && out.alternatives.size() < kAlternatives; ++i) {
        out.alternatives.push_back(ranked[i]);
        if (probabilities) out.alternative_confidence.push_back(confidence_of(r, templates[i], 0));
    }
    return out;
}

}  // namespace match
