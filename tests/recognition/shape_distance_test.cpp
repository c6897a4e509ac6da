// Shape maps worked out by hand on the 12 x 12 grid: a single point (its box
// one unit each way, the point in the middle) and a flat pair (no rows, ten
// columns: the rows kept half as long as the columns), their distances
// both ways and their far shares.
#include "recognition/shape_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace match {
namespace {

const double kCellHalf = 1.0 / 24.0;  // from a cell's edge to its centre

ShapeMap map_of(std::vector<std::pair<double, double>> points) {
    return shape_map(points);
}

TEST(ShapeDistance, CellsOfAPointAndAFlatPair) {
    const ShapeMap one = map_of({{3, 4}});
    EXPECT_EQ(one.cells, (std::vector<int16_t>{6 * 12 + 6}));
    // its own cell's centre lies half a cell off in both directions
    EXPECT_NEAR(one.distance[6 * 12 + 6], std::sqrt(2.0) * kCellHalf, 1e-6);
    const ShapeMap pair = map_of({{0, 0}, {0, 10}});
    EXPECT_EQ(pair.cells, (std::vector<int16_t>{6 * 12 + 0, 6 * 12 + 11}));
    EXPECT_NEAR(pair.distance[0], std::hypot(0.5 - kCellHalf, kCellHalf), 1e-6);
}

TEST(ShapeDistance, BothWaysAndFarShares) {
    const ShapeMap one = map_of({{3, 4}});
    const ShapeMap pair = map_of({{0, 0}, {0, 10}});
    const double across = std::hypot(kCellHalf, 0.5 - kCellHalf);
    struct Case {
        const ShapeMap* of;
        const ShapeMap* to;
        double mean, far;
    };
    const std::vector<Case> cases = {
        {&one, &pair, across, 1.0},
        {&pair, &one, across, 1.0},
        {&one, &one, std::sqrt(2.0) * kCellHalf, 0.0},
        {&pair, &pair, std::sqrt(2.0) * kCellHalf, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(mean_distance(*c.of, *c.to), c.mean, 1e-6);
        EXPECT_EQ(far_share(*c.of, *c.to, 0.125), c.far);
    }
}

// Nothing to compare with: as far as can be, every point far.
TEST(ShapeDistance, NoPoints) {
    const ShapeMap none = map_of({});
    const ShapeMap one = map_of({{3, 4}});
    EXPECT_TRUE(none.cells.empty());
    EXPECT_EQ(none.distance[0], 0.0f);
    EXPECT_EQ(mean_distance(none, one), kNoShapeDistance);
    EXPECT_EQ(mean_distance(one, none), kNoShapeDistance);
    EXPECT_EQ(far_share(none, one, 0.125), 1.0);
    EXPECT_EQ(far_share(one, none, 0.125), 1.0);
}

}  // namespace
}  // namespace match
