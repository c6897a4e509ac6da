// Bit-per-pixel scratch map of the samples accepted so far, in the frame's
// own layout, probed by the 11 x 11 exclusion window; lives for one
// extraction. Positions outside the frame hold no mark.
#pragma once

#include <cstdint>
#include <vector>

#include "state/frame_record.h"

namespace match {

class ExclusionMap {
  public:
    explicit ExclusionMap(const FrameGeometry& geo)
        : rows_(geo.image_v),
          cols_(geo.image_h),
          row_bytes_(geo.image_w),
          bits_(static_cast<size_t>(geo.frame_bytes()), 0) {}

    void mark(int32_t row, int32_t col) {
        bits_[index(row, col)] |= static_cast<uint8_t>(0x80u >> (col % 8));
    }

    bool marked(int32_t row, int32_t col) const {
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return false;
        return (bits_[index(row, col)] & (0x80u >> (col % 8))) != 0;
    }

    // A sample within 5 rows and 5 columns of (row, col), the pixel itself excluded.
    bool any_near(int32_t row, int32_t col) const {
        for (int32_t ii = -5; ii <= 5; ++ii) {
            for (int32_t jj = -5; jj <= 5; ++jj) {
                if ((ii != 0 || jj != 0) && marked(row + ii, col + jj)) return true;
            }
        }
        return false;
    }

  private:
    size_t index(int32_t row, int32_t col) const {
        return static_cast<size_t>(row * row_bytes_ + col / 8);
    }

    int32_t rows_, cols_, row_bytes_;
    std::vector<uint8_t> bits_;
};

}  // namespace match
