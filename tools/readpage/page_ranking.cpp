#include "page_ranking.h"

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
    std::stable_sort(out.order.begin(), out.order.end(),
                     [&](int16_t a, int16_t b) { return out.sums[size_t(a)] < out.sums[size_t(b)]; });
    return out;
}

}  // namespace match
