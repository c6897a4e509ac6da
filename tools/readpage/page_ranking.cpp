#include "page_ranking.h"

#include <memory>

#include "recognition/ranking.h"

namespace match {

std::vector<int16_t> rank_candidates(const FrameOutcome& outcome, const ItemWeights& weights) {
    const int n = static_cast<int>(outcome.templates.size());
    if (n == 0) return {};
    auto tables = std::make_unique<RankTables>();
    for (int c = 0; c < n; ++c) tables->energy[size_t(c)] = outcome.templates[size_t(c)].energy;
    const auto chosen = rank_templates(*tables, n, weights, n);
    return {chosen.begin(), chosen.end()};
}

}  // namespace match
