// Sample extraction on the fast path, with generate_pattern's results bit for
// bit: the same pixels met in the same raster order, so the same float sums
// and the same samples. Empty bytes are skipped whole, and the exclusion test
// reads the accepted samples from rows of 64-bit words: a few masked word
// tests instead of 120 pixel tests. Samples are accepted in raster order, so
// when a pixel is tested no row below it holds a sample yet and only the
// five rows above and its own are read.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "input/sample_extraction.h"
#include "state/capacities.h"
#include "state/frame_record.h"

namespace match {

// Calls visit(column) for the set pixels of one packed row within columns
// [from, to], left to right.
template <class Visit>
void for_each_set_pixel(const uint8_t* row, int32_t from, int32_t to, Visit&& visit) {
    for (int32_t b = from / 8; b <= to / 8; ++b) {
        unsigned byte = row[b];
        if (b == from / 8) byte &= 0xFFu >> (from % 8);
        if (b == to / 8) byte &= (0xFF00u >> (to % 8 + 1)) & 0xFFu;
        while (byte != 0) {
            const int bit = std::countl_zero(static_cast<uint8_t>(byte));  // 0 = leftmost
            visit(8 * b + bit);
            byte &= ~(0x80u >> bit);
        }
    }
}

// Accepted samples, one bit per pixel in rows of 64-bit words.
class SampleMarks {
  public:
    SampleMarks(int32_t rows, int32_t cols)
        : cols_(cols), words_((cols + 63) / 64), bits_(static_cast<size_t>(rows) * words_, 0) {}

    void mark(int32_t row, int32_t col) {
        bits_[static_cast<size_t>(row) * words_ + static_cast<size_t>(col / 64)] |= uint64_t{1}
                                                                                    << (col % 64);
    }

    // A sample in rows row - 5 .. row within 5 columns of col.
    bool any_near(int32_t row, int32_t col) const {
        const int32_t lo = std::max(col - 5, 0), hi = std::min(col + 5, cols_ - 1);
        for (int32_t r = std::max(row - 5, 0); r <= row; ++r) {
            const uint64_t* words = &bits_[static_cast<size_t>(r) * words_];
            for (int32_t w = lo / 64; w <= hi / 64; ++w) {
                const int32_t a = std::max(lo, 64 * w) - 64 * w;
                const int32_t b = std::min(hi, 64 * w + 63) - 64 * w;
                const uint64_t mask = (~uint64_t{0} >> (63 - (b - a))) << a;
                if ((words[w] & mask) != 0) return true;
            }
        }
        return false;
    }

  private:
    int32_t cols_;
    size_t words_;
    std::vector<uint64_t> bits_;
};

inline int32_t fast_measure_foreground(const FrameGeometry& geo, std::span<const uint8_t> image,
                                       FrameSamples& f) {
    start_foreground(geo, f);
    int32_t count = 0;
    for (int32_t i = 0; i < geo.image_v; ++i) {
        const uint8_t* row = image.data() + static_cast<size_t>(i) * geo.image_w;
        for_each_set_pixel(row, 0, geo.image_h - 1, [&](int32_t j) {
            add_foreground_pixel(f, i, j);
            ++count;
        });
    }
    return count;
}

// generate_pattern<Variant>, the same record and result.
template <class Variant>
int32_t fast_generate_pattern(const FrameGeometry& geo, std::span<const uint8_t> image,
                              FrameSamples& f) {
    const int32_t ink = fast_measure_foreground(geo, image, f);
    return take_samples_of<Variant>(ink, f, [&](auto&& add) {
        SampleMarks taken(geo.image_v, geo.image_h);
        for (int32_t i = f.image_min_x; i <= f.image_max_x; ++i) {
            const uint8_t* row = image.data() + static_cast<size_t>(i) * geo.image_w;
            for_each_set_pixel(row, f.image_min_y, f.image_max_y, [&](int32_t j) {
                if (taken.any_near(i, j)) return;
                add(i, j);
                taken.mark(i, j);
            });
        }
    });
}

}  // namespace match
