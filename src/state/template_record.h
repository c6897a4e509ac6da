// The template record: one template being fitted to one frame. It belongs to
// a single fit, so several templates can be fitted side by side.
#pragma once

#include <array>
#include <cstdint>

#include "state/capacities.h"
#include "state/support_type.h"

namespace match {

struct TemplateFit {
    std::array<support_type, kMaxSupport> char_support{};
    int16_t char_pixel_no = 0;
    int16_t char_min_x = 0, char_max_x = 0;
    int16_t char_min_y = 0, char_max_y = 0;
    float char_center_x = 0.0f, char_center_y = 0.0f;
    int16_t char_width = 0, char_height = 0;
    int16_t char_dim = 0;  // single-scale variant only: the larger extent
    // Half-sizes of the winner-search window; 32 bits so that a wide
    // template with a small search_range cannot wrap them negative.
    int32_t search_width = 0, search_height = 0;
    float DensityRate = 0.0f;

    // Fitting schedule of the running fit.
    int16_t counter = 0;
    int16_t effect_range = 0;
    float current_alpha = 0.0f;
};

// Scratch lists of one measure, owned by the fit that scores with them.
struct EnergyScratch {
    std::array<float, kMaxEnergyValues> char_energy{};
    std::array<float, kMaxEnergyValues> best_energy{};
};

}  // namespace match
