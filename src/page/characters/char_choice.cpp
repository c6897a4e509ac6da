#include "page/characters/char_choice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "page/characters/characters_params.h"
#include "page/layout/char_counters.h"

namespace match {
namespace {

// With a learned ranking, the winner's probability; else the margin of the
// winner over the runner-up in weighted places (their place sums'
// difference), mapped to 0..1: one place in every weighted criterion gives
// one half.
float confidence_of(const CharRecognition& r, int16_t best, int16_t next) {
    const auto& probabilities = r.outcome.probabilities;
    if (!probabilities.empty()) {
        const auto& c = r.outcome.candidates;
        const auto at = size_t(std::find(c.begin(), c.end(), best) - c.begin());
        return at < probabilities.size() ? probabilities[at] : 0.0f;
    }
    const auto& sums = r.outcome.total_rank;
    if (size_t(std::max(best, next)) >= sums.size()) return 0.0f;
    const double gap = std::max(0, sums[size_t(next)] - sums[size_t(best)]);
    return static_cast<float>(gap / (gap + kConfidentMargin.value));
}

// How much less likely a character is for a glyph whose counters disagree
// with its shape, as a factor of its probability.
double counter_factor(char32_t c, int counters) {
    if (counters < 0) return 1.0;
    const Counter e = expected_counter(c);
    if (counters > 0 && e == Counter::none) return std::exp(-kCounterSeenNats.value);
    if (counters == 0 && e == Counter::some)
        return std::exp(
            -(c >= U'0' && c <= U'9' ? kDigitCounterMissingNats.value : kCounterMissingNats.value));
    return 1.0;
}

// The candidates (one template per character) in order of their
// probabilities weighed by counter_factor, with those probabilities made to
// sum to one again over every candidate of the frame.
void weigh_by_counters(const CharRecognition& r, const PageTemplates& set, int counters,
                       std::vector<char32_t>& ranked, std::vector<int16_t>& templates,
                       std::vector<float>& probability) {
    double total = 0.0;
    const auto& c = r.outcome.candidates;
    for (size_t i = 0; i < c.size() && i < r.outcome.probabilities.size(); ++i)
        total += static_cast<double>(r.outcome.probabilities[i]) *
                 counter_factor(set.chars[size_t(c[i])], counters);
    std::vector<double> weight(ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i)
        weight[i] = static_cast<double>(confidence_of(r, templates[i], 0)) *
                    counter_factor(ranked[i], counters);
    std::vector<size_t> order(ranked.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return weight[a] > weight[b]; });
    std::vector<char32_t> rc;
    std::vector<int16_t> rt;
    probability.clear();
    for (const size_t i : order) {
        rc.push_back(ranked[i]);
        rt.push_back(templates[i]);
        probability.push_back(total > 0.0 ? static_cast<float>(weight[i] / total) : 0.0f);
    }
    ranked = std::move(rc);
    templates = std::move(rt);
}

}  // namespace

ReadChar choose_char(const CharRecognition& r, const CharPlace& place, const PageTemplates& set) {
    ReadChar out;
    if (!r.fitted || r.order.empty()) return out;
    if (const std::optional<float> e = best_fit_energy(r); e && *e > kNoFit.value) return out;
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
    const bool by_place = first_fit < kPlaceDepth.value;
    std::vector<char32_t> ranked = by_place ? fitting : all;
    std::vector<int16_t> templates = by_place ? fitting_t : all_t;
    const bool probabilities = !r.outcome.probabilities.empty();
    std::vector<float> probability;
    if (probabilities) weigh_by_counters(r, set, place.counters, ranked, templates, probability);
    out.ch = ranked.front();
    if (templates.size() < 2)
        out.confidence = 1.0f;
    else
        out.confidence =
            probabilities ? probability.front() : confidence_of(r, templates[0], templates[1]);
    for (size_t i = 1; i < ranked.size() && out.alternatives.size() < kAlternatives.value; ++i) {
        out.alternatives.push_back(ranked[i]);
        if (probabilities) out.alternative_confidence.push_back(probability[i]);
    }
    return out;
}

}  // namespace match
