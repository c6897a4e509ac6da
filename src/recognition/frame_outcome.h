// What recognising a frame produces: every template as scored, the ranking's
// place sums and the candidates. The report writes it, the screen draws it
// and the cluster sends it between processes.
#pragma once

#include <cstdint>
#include <vector>

#include "state/rank_tables.h"

namespace match {

// One template of a frame, as scored and before the ranking sorts.
struct TemplateOutcome {
    int16_t index = 0;
    int16_t points = 0;
    bool accepted = false;
    EnergyRow energy{};
};

struct FrameOutcome {
    int64_t frame = 0;   // index in the file, frames without ink counted
    int32_t column = 0;  // ImageNo
    int16_t samples = 0;
    float center[2] = {0.0f, 0.0f};
    std::vector<TemplateOutcome> templates;
    std::vector<int16_t> total_rank;
    std::vector<int16_t> candidates;
    std::vector<float> probabilities;  // of each candidate, with a learned ranking only
};

}  // namespace match
