#include "page/characters/template_ranking.h"

#include <algorithm>
#include <numeric>

namespace match {

// The programs' ranking (recognition/ranking.cpp) over any number of
// templates: under each criterion a template's place is its position when
// the energies are sorted stably; the candidates are ordered stably by
// their weighted place sums. Equal to the programs' for up to 62 templates.
PlaceRanking rank_by_places(const FrameOutcome& outcome, const ItemWeights& weights) {
    const size_t n = outcome.templates.size();
    PlaceRanking out;
    out.sums.assign(n, 0);
    std::vector<int16_t> index(n);
    for (size_t i = 0; i < kCriteria; ++i) {
        std::iota(index.begin(), index.end(), int16_t{0});
        std::stable_sort(index.begin(), index.end(), [&](int16_t a, int16_t b) {
            return outcome.templates[size_t(a)].energy[i] < outcome.templates[size_t(b)].energy[i];
        });
        for (size_t place = 0; place < n; ++place)
            out.sums[size_t(index[place])] =
                static_cast<int16_t>(out.sums[size_t(index[place])] + weights[i] * int(place));
    }
    out.order.resize(n);
    std::iota(out.order.begin(), out.order.end(), int16_t{0});
    std::stable_sort(out.order.begin(), out.order.end(), [&](int16_t a, int16_t b) {
        return out.sums[size_t(a)] < out.sums[size_t(b)];
    });
    return out;
}

void fitted_stand_ins(FrameOutcome& outcome, std::span<const int32_t> character_of) {
    const auto& t = outcome.templates;
    for (int16_t& c : outcome.candidates) {
        int16_t best = -1;
        for (size_t u = 0; u < t.size() && u < character_of.size(); ++u) {
            if (!t[u].accepted || character_of[u] != character_of[size_t(c)]) continue;
            if (best < 0 || t[u].energy[0] < t[size_t(best)].energy[0]) best = int16_t(u);
        }
        if (best >= 0) c = best;
    }
}

}  // namespace match
