// Energy and rank tables of one frame: every template's nine criteria and,
// after ranking, the places and the weighted place sums.
#pragma once

#include <array>
#include <cstdint>

#include "state/capacities.h"

namespace match {

using EnergyRow = std::array<float, kCriteria>;
using ItemWeights = std::array<int16_t, kCriteria>;

inline constexpr ItemWeights kItemWeight = {3, 3, 3, 1, 1, 1, 1, 1, 1};

struct RankTables {
    std::array<EnergyRow, kMaxTemplates> energy{};  // sorted column by column by the ranking
    std::array<std::array<int16_t, kCriteria>, kMaxTemplates> rank{};
    std::array<int16_t, kMaxTemplates> total_rank{};
    std::array<int16_t, kMaxTemplates> min_rank{};
    std::array<int16_t, kMaxTemplates> min_char{};  // all templates, best first
};

}  // namespace match
