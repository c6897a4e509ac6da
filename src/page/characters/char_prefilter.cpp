/*
 * Ranks characters by joining a first reading's probabilities with shape distances, so that costly
 * fits can be kept to a few. shape_distances gives one value per template, and likely_characters
 * expects those values in the same template order as chars.
 */
#include "page/characters/char_prefilter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace match {

std::vector<double> shape_distances(const FrameFacts& frame, std::span<const TemplateShape> shapes,
                                    std::span<const char32_t> chars) {
    std::map<char32_t, double> least;
    std::vector<double> own(shapes.size());
    for (size_t t = 0; t < shapes.size(); ++t) {
        // Measured both ways, since one direction alone would miss template strokes that the frame
        // lacks.
        own[t] = mean_distance(frame.map, shapes[t].map) + mean_distance(shapes[t].map, frame.map);
        const auto [at, fresh] = least.try_emplace(chars[t], own[t]);
        if (!fresh) at->second = std::min(at->second, own[t]);
    }
    // Templates of A at 3.0 and 1.5 both come out as 1.5, so any template of a character can stand
    // for it below.
    for (size_t t = 0; t < shapes.size(); ++t) own[t] = least[chars[t]];
    return own;
}

std::vector<char32_t> likely_characters(const FrameOutcome& head, std::span<const double> distance,
                                        std::span<const char32_t> chars, size_t k) {
    std::map<char32_t, double> probability;
    for (size_t i = 0; i < head.candidates.size() && i < head.probabilities.size(); ++i)
        probability[chars[static_cast<size_t>(head.candidates[i])]] = head.probabilities[i];
    // Each character once, at its first template.
    std::vector<size_t> first;
    for (size_t t = 0; t < chars.size(); ++t)
        if (std::find(chars.begin(), chars.begin() + static_cast<ptrdiff_t>(t), chars[t]) ==
            chars.begin() + static_cast<ptrdiff_t>(t))
            first.push_back(t);
    std::vector<double> score(first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        const auto p = probability.find(chars[first[i]]);
        const double q = p == probability.end() ? 0.0 : p->second;
        // The floor keeps the logarithm finite for a character of probability 0 or not listed,
        // which can still win by shape.
        score[i] =
            std::log(std::max(q, kLeastProbability.value)) - kShapeNats.value * distance[first[i]];
    }
    std::vector<size_t> order(first.size());
    std::iota(order.begin(), order.end(), 0);
    // Stability matters: equal scores keep template order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return score[a] > score[b]; });
    std::vector<char32_t> out;
    for (size_t i = 0; i < order.size() && i < k; ++i) out.push_back(chars[first[order[i]]]);
    return out;
}

}  // namespace match
