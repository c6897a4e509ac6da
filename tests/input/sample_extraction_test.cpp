/*
 * Checks how the ink of a packed frame is thinned to samples about six pixels apart, and how these
 * are stored relative to the centre and size of the ink box. The cases draw ink on a TestFrame and
 * mostly go through extract, then look at the stored floats or let sample_pixels turn them back
 * into frame pixels. In the results, x and width run along rows, y and height along columns. The
 * test of the ink limit calls generate_pattern directly, since it needs the returned ink count and
 * one result object used twice.
 */
#include "input/sample_extraction.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "input/frame_fixtures.h"
#include "state/variant.h"

namespace match {
namespace {

using testing::TestFrame;

template <class Variant>
FrameSamples extract(const TestFrame& frame) {
    // A new object for each call, so nothing from an earlier frame can reach the result; the
    // returned ink count is dropped.
    FrameSamples f;
    generate_pattern<Variant>(frame.geo, frame.bytes, f);
    return f;
}

// Sample positions back in frame pixels, from the stored normalised values.
std::vector<std::pair<int, int>> sample_pixels(const FrameSamples& f) {
    // Undoes the SingleScale form, in which both axes are divided by image_dim. It does not suit
    // PerAxis samples, whose rows and columns have divisors of their own.
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < f.pattern_no(); ++k) {
        const double r = f.input_data[2 * k] * static_cast<double>(f.image_dim) + f.image_center_x;
        const double c = f.input_data[2 * k + 1] * static_cast<double>(f.image_dim) + f.image_center_y;
        // The cast cuts towards zero, so half is added away from zero first: a float error that
        // leaves 3.9999998 still gives 4.
        out.emplace_back(static_cast<int>(r + (r < 0 ? -0.5 : 0.5)),
                         static_cast<int>(c + (c < 0 ? -0.5 : 0.5)));
    }
    return out;
}

TEST(SampleExtraction, EmptyFrameHasNoSamples) {
    const FrameSamples f = extract<SingleScale>(TestFrame(16, 10));
    EXPECT_EQ(f.pattern_no(), 0);
    EXPECT_TRUE(f.input_data.empty());
    EXPECT_EQ(f.image_center_x, 0.0f);
    EXPECT_EQ(f.image_center_y, 0.0f);
}

TEST(SampleExtraction, OnePixelIsOneSampleAtTheCentre) {
    // A single pixel has a box of 1 by 1 and lies at its own centre, so both offsets are exactly
    // zero and can be compared without a tolerance.
    const FrameSamples f = extract<PerAxis>(TestFrame(20, 20).set(7, 13));
    ASSERT_EQ(f.pattern_no(), 1);
    EXPECT_EQ(f.input_data[0], 0.0f);
    EXPECT_EQ(f.input_data[1], 0.0f);
    EXPECT_EQ(f.image_center_x, 7.0f);
    EXPECT_EQ(f.image_center_y, 13.0f);
    EXPECT_EQ(f.image_width, 1);
    EXPECT_EQ(f.image_height, 1);
}

TEST(SampleExtraction, RunsAndPairsKeepSixApart) {
    struct Case {
        std::vector<int> columns;
        std::vector<std::pair<int, int>> samples;
    };
    // A pixel six columns from the last sample is kept, a nearer one is dropped: a run from 0 to
    // 12 gives 0, 6 and 12, column 7 is only five from 2, and column 8 is far enough.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {{3, 0}, {3, 6}, {3, 12}}},
        {{2, 7}, {{3, 2}}},
        {{2, 8}, {{3, 2}, {3, 8}}},
    };
    for (const Case& c : cases) {
        TestFrame frame(24, 8);
        for (int col : c.columns) frame.set(3, col);
        EXPECT_EQ(sample_pixels(extract<SingleScale>(frame)), c.samples) << c.columns.size();
    }
}

TEST(SampleExtraction, SolidBlocksGiveALatticeOfPitchSix) {
    struct Case {
        int rows, cols, samples;
    };
    // The count is rows / 6 times columns / 6, each rounded up: 7x7 gives 2 * 2 and 1x13 gives 1 *
    // 3.
    for (const auto [rows, cols, samples] :
         {Case{12, 12, 4}, Case{6, 12, 2}, Case{1, 13, 3}, Case{7, 7, 4}, Case{13, 1, 3}}) {
        const FrameSamples f = extract<SingleScale>(TestFrame(40, 40).block(5, 9, rows, cols));
        EXPECT_EQ(f.pattern_no(), samples) << rows << "x" << cols;
    }
}

TEST(SampleExtraction, SixByTwelveBlockNormalisesPerVariant) {
    // The block covers rows 4 to 9 and columns 10 to 21, so its centre is 6.5, 15.5. The samples
    // are at (4, 10) and (4, 16), which puts them at -2.5, -5.5 and -2.5, 0.5 from the centre.
    const TestFrame frame = TestFrame(32, 32).block(4, 10, 6, 12);
    const FrameSamples sq = extract<SingleScale>(frame);
    const FrameSamples ax = extract<PerAxis>(frame);
    for (const FrameSamples* f : {&sq, &ax}) {
        ASSERT_EQ(f->pattern_no(), 2);
        EXPECT_EQ(f->image_center_x, 6.5f);
        EXPECT_EQ(f->image_center_y, 15.5f);
        EXPECT_EQ(f->image_width, 6);
        EXPECT_EQ(f->image_height, 12);
    }
    EXPECT_EQ(sq.image_dim, 12);
    // Row and column offsets alternate. SingleScale divides both by 12, the longer side; PerAxis
    // divides rows by 6 and columns by 12. The quotients are taken in double and then narrowed,
    // and the comparison below is exact, so the extraction must round to the same floats.
    const std::vector<float> sq_expected = {static_cast<float>(-2.5 / 12), static_cast<float>(-5.5 / 12),
                                            static_cast<float>(-2.5 / 12), static_cast<float>(0.5 / 12)};
    const std::vector<float> ax_expected = {static_cast<float>(-2.5 / 6), static_cast<float>(-5.5 / 12),
                                            static_cast<float>(-2.5 / 6), static_cast<float>(0.5 / 12)};
    EXPECT_EQ(sq.input_data, sq_expected);
    EXPECT_EQ(ax.input_data, ax_expected);
    EXPECT_NEAR(sq.input_data[0], -0.208333, 1e-6);
    EXPECT_NEAR(ax.input_data[0], -0.416667, 1e-6);
    EXPECT_NEAR(ax.input_data[3], 0.041667, 1e-6);
}

TEST(SampleExtraction, EdgesOfTheFrameCountAsEmpty) {
    // Ink along all four edges of a 20 x 20 frame: window positions outside
    // the frame hold no mark, so the edges are sampled as any stroke.
    TestFrame frame(20, 20);
    for (int i = 0; i < 20; ++i) frame.set(0, i).set(19, i).set(i, 0).set(i, 19);
    // Samples come in row order. Row 0 keeps columns 0, 6, 12 and 18; column 19 is too close to
    // 18, so the right edge starts at row 6. In row 19 both ends lie next to samples of row 18,
    // which leaves columns 6 and 12.
    const std::vector<std::pair<int, int>> expected = {
        {0, 0}, {0, 6}, {0, 12}, {0, 18}, {6, 0}, {6, 19},
        {12, 0}, {12, 19}, {18, 0}, {18, 19}, {19, 6}, {19, 12}};
    EXPECT_EQ(sample_pixels(extract<SingleScale>(frame)), expected);
}

TEST(SampleExtraction, SpareBitsOfARowAreNotInk) {
    TestFrame frame(10, 4);  // two bytes a row, six spare bits
    frame.bytes[1] = 0x3F;   // only spare bits set in row 0
    frame.set(2, 9);
    const FrameSamples f = extract<SingleScale>(frame);
    // Were the spare bits taken as ink, the count would be 7 and the box would reach up to row 0,
    // moving the centre.
    EXPECT_EQ(f.ink_pixels, 1);
    EXPECT_EQ(f.image_center_x, 2.0f);
    EXPECT_EQ(f.image_center_y, 9.0f);
}

TEST(SampleExtraction, BoxOfAFrameWiderThanAThousandPixels) {
    // Ink only beyond column 1000: the box is its own, not clamped to 1000.
    const FrameSamples f = extract<PerAxis>(TestFrame(1200, 3).set(1, 1100).set(1, 1150));
    EXPECT_EQ(f.image_min_y, 1100);
    EXPECT_EQ(f.image_max_y, 1150);
    // Both ends belong to the box: 1150 - 1100 + 1 is 51.
    EXPECT_EQ(f.image_height, 51);
    EXPECT_EQ(f.pattern_no(), 2);
}

TEST(SampleExtraction, InkBeyondTheLimitIsCountedNotSampled) {
    TestFrame frame(128, 128);
    frame.block(0, 0, 64, 128);  // exactly 8192 pixels
    FrameSamples f;
    // The return value still gives the full ink count when the frame is over the limit, so a
    // caller can tell this from a blank frame, which also has no samples.
    EXPECT_EQ(generate_pattern<SingleScale>(frame.geo, frame.bytes, f), 8192);
    EXPECT_EQ(f.pattern_no(), 0);
    // Clears the top bit of the first byte, which is pixel (0, 0).
    frame.bytes[0] &= 0x7F;  // 8191: at the limit
    // Uses the same result object on purpose: a frame refused for its ink must not keep the next
    // one from being sampled.
    EXPECT_EQ(generate_pattern<SingleScale>(frame.geo, frame.bytes, f), 8191);
    EXPECT_GT(f.pattern_no(), 0);
}

}  // namespace
}  // namespace match
