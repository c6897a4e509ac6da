/*
 * Extracts samples from a packed frame in two passes. The first leaves the centre sums and the ink
 * box in FrameSamples; the second scans only that box and keeps a pixel when SampleMarks shows no
 * earlier sample near it. The second pass runs as a callback of take_samples_of, after the centre
 * and scale are finished, and not at all for a frame with no ink or too much.
 */
#include "input/fast_sample_extraction.h"

#include <algorithm>
#include <vector>

#include "input/sample_steps.h"

namespace match {
namespace {

// Accepted samples, one bit per pixel in rows of 64-bit words.
class SampleMarks {
  public:
    // Each row starts on a word of its own, the word count rounded up: 65 columns take 2 words.
    SampleMarks(int32_t rows, int32_t cols)
        : cols_(cols), words_((cols + 63) / 64), bits_(static_cast<size_t>(rows) * words_, 0) {}

    void mark(int32_t row, int32_t col) {
        // Column 0 is the lowest bit of its word, the reverse of the frame's bytes, where the
        // leftmost pixel is the top bit.
        bits_[static_cast<size_t>(row) * words_ + static_cast<size_t>(col / 64)] |= uint64_t{1}
                                                                                    << (col % 64);
    }

    // A sample in rows row - 5 .. row within 5 columns of col.
    bool any_near(int32_t row, int32_t col) const {
        // Clamping to the row keeps the word index below from running into a neighbouring row.
        const int32_t lo = std::max(col - 5, 0), hi = std::min(col + 5, cols_ - 1);
        for (int32_t r = std::max(row - 5, 0); r <= row; ++r) {
            const uint64_t* words = &bits_[static_cast<size_t>(r) * words_];
            for (int32_t w = lo / 64; w <= hi / 64; ++w) {
                const int32_t a = std::max(lo, 64 * w) - 64 * w;
                const int32_t b = std::min(hi, 64 * w + 63) - 64 * w;
                // Ones from bit a to bit b. With col 62 in a wide row, lo is 57 and hi 67: word 0
                // gets bits 57 to 63, word 1 bits 0 to 3. The shift stays within 0 to 63.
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

int32_t fast_measure_foreground(const FrameGeometry& geo, std::span<const uint8_t> image,
                                FrameSamples& f) {
    start_foreground(geo, f);
    int32_t count = 0;
    for (int32_t i = 0; i < geo.image_v; ++i) {
        const uint8_t* row = image.data() + static_cast<size_t>(i) * geo.image_w;
        // Stopping at image_h - 1 masks off the spare bits that pad the row's last byte.
        for_each_set_pixel(row, 0, geo.image_h - 1, [&](int32_t j) {
            add_foreground_pixel(f, i, j);
            ++count;
        });
    }
    return count;
}

}  // namespace

template <class Variant>
int32_t fast_generate_pattern(const FrameGeometry& geo, std::span<const uint8_t> image,
                              FrameSamples& f) {
    const int32_t ink = fast_measure_foreground(geo, image, f);
    return take_samples_of<Variant>(ink, f, [&](auto&& add) {
        SampleMarks taken(geo.image_v, geo.image_h);
        // The x members bound rows and the y members bound columns.
        for (int32_t i = f.image_min_x; i <= f.image_max_x; ++i) {
            const uint8_t* row = image.data() + static_cast<size_t>(i) * geo.image_w;
            for_each_set_pixel(row, f.image_min_y, f.image_max_y, [&](int32_t j) {
                // Leaves the callback for this pixel only; the scan goes on with the next one.
                if (taken.any_near(i, j)) return;
                add(i, j);
                taken.mark(i, j);
            });
        }
    });
}

template int32_t fast_generate_pattern<SingleScale>(const FrameGeometry&, std::span<const uint8_t>,
                                                    FrameSamples&);
template int32_t fast_generate_pattern<PerAxis>(const FrameGeometry&, std::span<const uint8_t>,
                                                FrameSamples&);

}  // namespace match
