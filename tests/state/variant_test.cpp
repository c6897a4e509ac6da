/*
 * Checks on a frame 6 wide and 12 high that SingleScale gives both axes the larger extent, 12,
 * while PerAxis gives 6 and 12.
 */
#include "state/variant.h"

#include <gtest/gtest.h>

namespace match {
namespace {

TEST(Variant, SingleScaleTakesTheLargerExtentForBothAxes) {
    FrameSamples f;
    f.image_width = 6;
    f.image_height = 12;
    SingleScale::set_frame_scale(f);
    EXPECT_EQ(SingleScale::frame_scale_x(f), 12.0);
    EXPECT_EQ(SingleScale::frame_scale_y(f), 12.0);
    EXPECT_EQ(PerAxis::frame_scale_x(f), 6.0);
    EXPECT_EQ(PerAxis::frame_scale_y(f), 12.0);
}

}  // namespace
}  // namespace match
