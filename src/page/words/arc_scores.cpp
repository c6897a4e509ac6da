/*
 * Turns evidence about a stretch of ink into costs in nats, which add up where probabilities would
 * multiply.
 */
#include "page/words/arc_scores.h"

#include <algorithm>
#include <cmath>

#include "page/words/words_params.h"

namespace match {

double not_one_char_nats(const ArcEvidence& e) {
    double nats = kMisfitNats.value * std::max(0.0, e.fit - double(kOneCharFit.value));
    // A line without a known x-height adds no width cost, which also avoids a division by zero.
    if (e.x_height > 0.0)
        nats += kWideNats.value * std::max(0.0, e.cols / e.x_height - kWidestChar.value);
    switch (e.kind) {
        case ArcEvidence::Kind::whole:
            break;
        case ArcEvidence::Kind::joined:
            nats += e.clearly_better ? kJoinFitNats.value : kJoinNats.value;
            break;
        case ArcEvidence::Kind::cut:
            nats += e.clearly_better ? kCutFitNats.value : kCutNats.value;
            break;
    }
    return nats;
}

std::vector<ArcCandidate> arc_candidates(const ReadChar& c) {
    std::vector<ArcCandidate> out;
    if (c.ch == kUnknownChar) return out;
    // Places are used unless each alternative has its confidence: a reading with two alternatives
    // then costs 0, 1 and 2 times kPlaceNats.
    const bool probabilities = c.alternative_confidence.size() == c.alternatives.size();
    const auto nats = [&](size_t k) {
        if (!probabilities) return kPlaceNats.value * static_cast<double>(k);
        const float p = k == 0 ? c.confidence : c.alternative_confidence[k - 1];
        // The floor bounds the cost of a probability of 0.
        return -std::log(std::max<double>(p, kLeastOdds.value));
    };
    out.push_back({c.ch, nats(0)});
    for (size_t k = 0; k < c.alternatives.size(); ++k)
        out.push_back({c.alternatives[k], nats(k + 1)});
    return out;
}

}  // namespace match
