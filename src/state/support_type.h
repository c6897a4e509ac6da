// One support point of a template: its fixed glyph-grid position and its
// moving position in the samples' normalised frame.
#pragma once

#include <cstdint>

namespace match {

struct support_type {
    int16_t pos_x = 0;               // row, glyph-grid units, as read
    int16_t pos_y = 0;               // column, glyph-grid units, as read
    float weight[2] = {0.0f, 0.0f};  // [0] along x (rows), [1] along y (columns)
};

}  // namespace match
