// The tools count samples exactly as the programs' sample extraction does,
// and the spacing calibration finds a spacing that lets every labelled
// frame's template through both density tests, its median near the target;
// or a spacing for each template over its own frames.
#include <gtest/gtest.h>

#include <vector>

#include "common/raster_fixtures.h"
#include "input/frame_file_writer.h"
#include "input/sample_extraction.h"
#include "state/variant.h"
#include "templates/density_check.h"
#include "templates/spacing_calibration.h"

namespace match {
namespace {

using test::fill;

int32_t programs_count(const Bitmap& frame) {
    const FrameGeometry geo = frame_geometry(frame.cols, frame.rows);
    std::vector<uint8_t> packed;
    append_frame(packed, geo, frame.ink);
    FrameSamples single, per_axis;
    generate_pattern<SingleScale>(geo, packed, single);
    generate_pattern<PerAxis>(geo, packed, per_axis);
    EXPECT_EQ(single.pattern_no(), per_axis.pattern_no());
    return single.pattern_no();
}

TEST(DensityCheck, SamplesAreTheProgramsSamples) {
    std::vector<Bitmap> frames;
    Bitmap run(10, 21);  // a run of 13 in a frame wider than tall
    frames.push_back(fill(run, 3, 2, 1, 13));
    Bitmap block(40, 24);
    frames.push_back(fill(block, 1, 1, 30, 12));
    Bitmap disc(64, 64);
    frames.push_back(test::ring(disc, 31.5, 31.5, 12, 20));
    frames.push_back(Bitmap(8, 8));
    for (const Bitmap& f : frames) EXPECT_EQ(sample_count(f), programs_count(f));
    EXPECT_EQ(sample_count(frames.back()), 0);
}

TEST(DensityCheck, BoundsAreInclusive) {
    const auto bounds = density_bounds();
    EXPECT_TRUE(within(bounds[0], points_per_sample(3, 1)));
    EXPECT_TRUE(within(bounds[0], points_per_sample(4, 4)));
    EXPECT_FALSE(within(bounds[0], points_per_sample(15, 20)));
    EXPECT_TRUE(within(bounds[1], points_per_sample(15, 20)));
    EXPECT_TRUE(within(bounds[1], points_per_sample(9, 2)));
    EXPECT_FALSE(within(bounds[1], points_per_sample(9, 20)));
}

TEST(SpacingCalibration, LetsEveryFrameThroughWithItsMedianNearTheTarget) {
    std::vector<SkeletonLayout> layouts;  // lines of 100, 200 and 300 pixels
    for (int32_t n : {100, 200, 290}) {
        Bitmap b(300, 300);
        for (int32_t c = 0; c < n; ++c) b.set(150, 5 + c);
        layouts.push_back(skeleton_layout(b));
    }
    // Frames whose sample counts spread the ratio over a factor of about 2.5.
    const std::vector<LabelledSamples> frames = {{0, 4},  {0, 6},  {1, 8}, {1, 12},
                                                 {2, 12}, {2, 16}, {2, 20}};
    for (double target : {1.5, 2.0}) {
        const SpacingScore best = calibrate_spacing(layouts, frames, target);
        EXPECT_EQ(best.rejected, 0) << target;
        EXPECT_NEAR(best.median, target, 0.2) << target;
        const SpacingScore again = score_spacing(layouts, frames, best.spacing);
        EXPECT_EQ(again.rejected, best.rejected);
        EXPECT_DOUBLE_EQ(again.median, best.median);
    }
}

TEST(SpacingCalibration, EachSkeletonMeetsTheTargetOverItsOwnFrames) {
    std::vector<SkeletonLayout> layouts;  // lines of 100 and 290 pixels, and one of 200
    for (int32_t n : {100, 290, 200}) {
        Bitmap b(300, 300);
        for (int32_t c = 0; c < n; ++c) b.set(150, 5 + c);
        layouts.push_back(skeleton_layout(b));
    }
    // Fewer samples for the long line than for the short one: points per
    // sample at one spacing would differ by a factor of 3 or more.
    const std::vector<LabelledSamples> frames = {{0, 9}, {0, 11}, {1, 8}, {1, 10}};
    const double target = 2.0, fallback = 11.0;
    const std::vector<SpacingScore> each = calibrate_each(layouts, frames, target, fallback);
    ASSERT_EQ(each.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(each[i].rejected, 0) << i;
        EXPECT_NEAR(each[i].median, target, 0.25) << i;
    }
    EXPECT_GT(each[1].spacing, each[0].spacing);  // fewer samples per length: wider
    EXPECT_EQ(each[2].spacing, fallback);         // no frames of its own
    const SpacingScore one = calibrate_spacing(layouts, frames, target);
    EXPECT_GT(one.rejected, 0);  // one spacing cannot suit both lines
}

}  // namespace
}  // namespace match
