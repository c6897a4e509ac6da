// How a character's templates are ordered once scored: the place sums of
// the nine criteria with the page reader's weights (the global and the
// topology energies; the local ones, equal for every fitted template, left
// out), every template in order, best first. The one place a learned
// ranking takes over.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/frame_outcome.h"
#include "state/rank_tables.h"

namespace match {

inline constexpr ItemWeights kPageWeights = {3, 3, 3, 0, 0, 0, 1, 1, 1};

// Every template of the outcome, best first.
std::vector<int16_t> rank_candidates(const FrameOutcome& outcome, const ItemWeights& weights);

}  // namespace match
