// Scaling by area coverage copies pixels into blocks at whole factors and
// keeps half-covered ink; one factor fits a whole set into the frame less
// its margin; a character is centred and refused when it cannot fit.
#include "image/glyph_scaling.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/raster_fixtures.h"

namespace match {
namespace {

using test::from_rows;

const Bitmap kShape = from_rows({
    "#..#.",
    "##...",
    "..###",
});

TEST(FrameFitting, WholeFactorsCopyEveryPixelIntoABlock) {
    for (int f : {1, 2, 3}) {
        const Bitmap s = scale_bitmap(kShape, f);
        ASSERT_EQ(s.rows, kShape.rows * f);
        ASSERT_EQ(s.cols, kShape.cols * f);
        for (int32_t r = 0; r < s.rows; ++r)
            for (int32_t c = 0; c < s.cols; ++c)
                EXPECT_EQ(s.at(r, c), kShape.at(r / f, c / f)) << f << ": " << r << "," << c;
    }
}

TEST(FrameFitting, HalvingKeepsBlocksThatAreAtLeastHalfInk) {
    const Bitmap b = from_rows({
        "##..#...",
        "#...#...",
        "........",
        "........",
    });
    const Bitmap s = scale_bitmap(b, 0.5);
    ASSERT_EQ(s.rows, 2);
    ASSERT_EQ(s.cols, 4);
    EXPECT_EQ(s.ink, (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(FrameFitting, OneFactorFitsTheWholeSet) {
    const std::vector<Box> sizes = {Box{0, 0, 29, 9}, Box{0, 0, 9, 39}, Box{}};
    const FrameBox box{64, 48, 2};  // room 60 rows x 44 columns
    const double f = fit_factor(sizes, box);
    EXPECT_DOUBLE_EQ(f, std::min(60.0 / 30.0, 44.0 / 40.0));
    EXPECT_THROW(fit_factor(sizes, FrameBox{4, 64, 2}), std::invalid_argument);
    EXPECT_THROW(fit_factor(std::vector<Box>{Box{}}, box), std::invalid_argument);
}

TEST(FrameFitting, CentresTheInkAndRefusesWhatDoesNotFit) {
    Bitmap padded(7, 9);  // kShape with blank around it
    for (int32_t r = 0; r < kShape.rows; ++r)
        for (int32_t c = 0; c < kShape.cols; ++c) padded.set(r + 3, c + 1, kShape.at(r, c));
    const Bitmap f = centre_in_frame(padded, FrameBox{10, 12, 0});
    ASSERT_EQ(f.rows, 10);
    ASSERT_EQ(f.cols, 12);
    const Box ink = ink_box(f);
    EXPECT_EQ(ink.top, (10 - 3) / 2);
    EXPECT_EQ(ink.left, (12 - 5) / 2);
    for (int32_t r = 0; r < kShape.rows; ++r)
        for (int32_t c = 0; c < kShape.cols; ++c)
            EXPECT_EQ(f.at(ink.top + r, ink.left + c), kShape.at(r, c));
    EXPECT_THROW(centre_in_frame(kShape, FrameBox{2, 12, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace match
