/*
 * Runs the same random frames through generate_pattern and fast_generate_pattern and demands
 * identical records for both variants, with floating-point values compared through same_bits and
 * not within a tolerance. The bit scan is also tested on its own, with hand-written rows and
 * column ranges that include both ends.
 */
#include "input/fast_sample_extraction.h"

#include <gtest/gtest.h>

#include "common/random_templates.h"
#include "input/sample_extraction.h"
#include "state/variant.h"

namespace match {
namespace {

// A frame with each pixel set at the given rate in thousandths, and every
// spare bit at the end of a row set.
std::vector<uint8_t> random_frame(const FrameGeometry& geo, int per_mille, testing::Random& r) {
    std::vector<uint8_t> bytes(static_cast<size_t>(geo.frame_bytes()), 0);
    for (int row = 0; row < geo.image_v; ++row) {
        for (int col = 0; col < 8 * geo.image_w; ++col) {
            // Columns from image_h on skip the random draw and are set in every frame, even at
            // rate 0. An extraction that took them for pixels would then differ in ink or box. A
            // width of 13, for instance, leaves at least three such bits in each row.
            if (col < geo.image_h && r.below(1000) >= per_mille) continue;
            // The leftmost pixel is a byte's highest bit: column 10 is bit 0x20 of the row's
            // second byte.
            bytes[static_cast<size_t>(row * geo.image_w + col / 8)] |=
                static_cast<uint8_t>(0x80u >> (col % 8));
        }
    }
    return bytes;
}

// Names the groups of fields that differ, or returns an empty string when the records agree. The
// sample counts are compared before the loop, which indexes both arrays by the length of the
// first. Each sample takes two consecutive values, hence i / 2 in the message.
template <class Variant>
std::string differences(const FrameGeometry& geo, const std::vector<uint8_t>& bytes) {
    FrameSamples want, got;
    const int32_t ink_want = generate_pattern<Variant>(geo, bytes, want);
    const int32_t ink_got = fast_generate_pattern<Variant>(geo, bytes, got);
    std::string out;
    if (ink_want != ink_got) out += "ink; ";
    if (want.pattern_no() != got.pattern_no() || want.ink_pixels != got.ink_pixels)
        out += "counts; ";
    if (want.image_min_x != got.image_min_x || want.image_max_x != got.image_max_x ||
        want.image_min_y != got.image_min_y || want.image_max_y != got.image_max_y)
        out += "box; ";
    if (!testing::same_bits(want.image_center_x, got.image_center_x) ||
        !testing::same_bits(want.image_center_y, got.image_center_y))
        out += "centre; ";
    if (want.image_width != got.image_width || want.image_height != got.image_height ||
        want.image_dim != got.image_dim)
        out += "extents; ";
    if (want.input_data.size() != got.input_data.size()) return out + "sample count";
    for (size_t i = 0; i < want.input_data.size(); ++i)
        if (!testing::same_bits(want.input_data[i], got.input_data[i]))
            return out + "sample " + std::to_string(i / 2);
    return out;
}

TEST(FastSampleExtraction, SameRecordAsGeneratePattern) {
    struct Size {
        int16_t h, v;
    };
    for (const Size size : {Size{1, 1}, Size{7, 3}, Size{13, 17}, Size{64, 64}, Size{100, 37},
                            Size{130, 130}, Size{1001, 9}}) {
        const FrameGeometry geo{size.h, size.v, static_cast<int16_t>(bytes_per_row(size.h))};
        // Rate 0 gives a frame with no ink and 1000 one with every pixel set, the two extremes for
        // the box and centre.
        for (const int per_mille : {0, 1, 20, 300, 1000}) {
            // The seed depends only on size and rate, so a failing case gets the same frame on
            // every run.
            testing::Random r(static_cast<uint32_t>(size.h * 7919 + size.v * 31 + per_mille));
            const auto bytes = random_frame(geo, per_mille, r);
            EXPECT_EQ(differences<SingleScale>(geo, bytes), "")
                << size.h << " x " << size.v << " at " << per_mille;
            EXPECT_EQ(differences<PerAxis>(geo, bytes), "")
                << size.h << " x " << size.v << " at " << per_mille;
        }
    }
}

TEST(FastSampleExtraction, SetPixelsAreVisitedLeftToRightWithinTheRange) {
    struct Case {
        std::vector<uint8_t> row;
        int32_t from, to;
        std::vector<int32_t> columns;
    };
    // The ranges start and stop inside bytes as well as on their edges: 7 to 8 takes the last bit
    // of one byte and the first of the next, and 2 to 2 is a single column.
    const Case cases[] = {
        {{0x81, 0x00, 0xFF}, 0, 23, {0, 7, 16, 17, 18, 19, 20, 21, 22, 23}},
        {{0xFF, 0xFF}, 3, 9, {3, 4, 5, 6, 7, 8, 9}},
        {{0x01, 0x80}, 7, 8, {7, 8}},
        {{0xFF}, 2, 2, {2}},
        {{0x7E, 0x00}, 0, 15, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& k : cases) {
        std::vector<int32_t> seen;
        for_each_set_pixel(k.row.data(), k.from, k.to, [&](int32_t c) { seen.push_back(c); });
        EXPECT_EQ(seen, k.columns) << k.from << ".." << k.to;
    }
}

}  // namespace
}  // namespace match
