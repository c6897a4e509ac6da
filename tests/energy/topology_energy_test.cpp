#include "energy/topology_energy.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "energy/global_energy.h"
#include "input/template_loading.h"
#include "state/variant.h"

namespace match {
namespace {

TEST(TopologyEnergy, CheckDirSplitsThePlaneIntoQuarters) {
    struct Case {
        float x, y;
        int16_t d;
    };
    for (const auto [x, y, d] : {Case{3, -3, 0}, Case{3, 3, 1}, Case{-4, 3, 2}, Case{4, 0, 3},
                                 Case{-5, 0, 2}, Case{0, 0, 3}, Case{-3, 3, 1}, Case{-3, -3, 0},
                                 Case{1, -7, 0}, Case{7, 1, 3}}) {
        EXPECT_EQ(check_dir(x, y), d) << x << "," << y;
    }
}

// A template with its points at the given grid positions; the mapped
// (fitted) positions are given directly in frame pixels.
TemplateFit points_at(std::vector<std::pair<int16_t, int16_t>> grid) {
    TemplateFit t;
    t.char_pixel_no = static_cast<int16_t>(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        t.char_support[i].pos_x = grid[i].first;
        t.char_support[i].pos_y = grid[i].second;
    }
    return t;
}

std::vector<float> values_of(const TemplateFit& t, const std::vector<float>& mapped) {
    EnergyScratch s;
    const int n = topology_values(t, mapped.data(), s);
    return {s.char_energy.begin(), s.char_energy.begin() + n};
}

TEST(TopologyEnergy, KeptNeighboursScoreZero) {
    const TemplateFit t = points_at({{0, 0}, {0, 10}});
    EXPECT_EQ(values_of(t, {5, 5, 5, 8}), (std::vector<float>{0, 0}));
}

TEST(TopologyEnergy, MissingFittedNeighbourScores324) {
    // The second point ended up 12 pixels away: out of reach.
    const TemplateFit t = points_at({{0, 0}, {0, 10}});
    EXPECT_EQ(values_of(t, {5, 5, 5, 17}), (std::vector<float>{324, 324}));
}

TEST(TopologyEnergy, ReplacedNeighbourScoresTheSquaredGridDistanceBetweenTheTwo) {
    // Template: 0 at (0,0), 1 at (0,10), 2 at (0,20). After the fit point 2
    // lies between 0 and 1, so it is 0's neighbour on the larger-column side.
    const TemplateFit t = points_at({{0, 0}, {0, 10}, {0, 20}});
    const std::vector<float> v = values_of(t, {5, 5, 5, 9, 5, 7});
    // p0: d1 wanted (0,10), fitted (0,20) -> 100. p1: d0 wanted (0,0), fitted
    // nearest on its smaller side is 2 (at 7) -> (0-0)^2 + (0-20)^2 = 400;
    // d1 wanted (0,20), none fitted beyond 9 -> 324. p2: d0 wanted (0,10),
    // fitted nearest on the smaller side is 0 (at 5) -> 100; d1 none wanted.
    EXPECT_EQ(v, (std::vector<float>{100, 400, 324, 100}));
}

TEST(TopologyEnergy, ACandidateCanLieOnTwoSidesOrOnNone) {
    // Point 1 at row offset -5, column +8: on the side of directions 1 and 2.
    const TemplateFit t = points_at({{0, 0}, {-10, 0}, {0, 10}});
    const std::vector<float> mapped = {20, 20, 15, 28, 50, 50};
    const auto fitted = fitted_neighbours(t, mapped.data(), 0);
    EXPECT_EQ(fitted[1].row, -10);
    EXPECT_EQ(fitted[2].row, -10);
    EXPECT_EQ(fitted[0].row, -1);
    EXPECT_EQ(fitted[3].row, -1);
    // Row offset 0: neither smaller nor larger rows.
    const std::vector<float> level = {20, 20, 20, 25, 50, 50};
    const auto side = fitted_neighbours(t, level.data(), 0);
    EXPECT_EQ(side[2].row, -1);
    EXPECT_EQ(side[3].row, -1);
    EXPECT_EQ(side[1].row, -10);
}

TEST(TopologyEnergy, TiesGoToTheLowerIndexInBothSearches) {
    const TemplateFit t = points_at({{0, 0}, {0, 5}, {0, 5}, {3, 4}});
    const auto wanted = template_neighbours(t, 0);
    EXPECT_EQ(wanted[1].col, 5);  // (0,5) at 25 beats (3,4) at 25 by index
    EXPECT_EQ(wanted[3].row, -1);  // (3,4) has |x| < |y|: column side
    // Two points at one grid position are each other's neighbour in direction 3.
    const TemplateFit same = points_at({{7, 7}, {7, 7}});
    EXPECT_EQ(template_neighbours(same, 0)[3].row, 7);
}

TEST(TopologyEnergy, ANeighbourOnRowMinusOneCountsAsNone) {
    const TemplateFit t = points_at({{-1, 0}, {-1, 10}});
    EXPECT_TRUE(values_of(t, {5, 5, 5, 8}).empty());
}

TEST(TopologyEnergy, FarApartPointsGiveAnEmptyList) {
    TemplateFit t = points_at({{0, 0}, {0, 21}, {30, 0}});
    FrameSamples f;
    EnergyScratch s;
    EnergyTriple e;
    EXPECT_FALSE(check_topology_energy<SingleScale>(f, t, s, e));
}

TEST(TopologyEnergy, OffsetsFarApartDoNotOverflow) {
    // Rows 30000 apart: a 32-bit square would wrap negative and pass the window test.
    const TemplateFit t = points_at({{-15000, 0}, {15000, 0}});
    EXPECT_TRUE(values_of(t, {0, 0, 5, 0}).empty());
}

TEST(GlobalEnergy, UnmovedTemplateScoresZero) {
    TemplateRecord rec;
    rec.count = 3;
    rec.points = {{0, 0}, {0, 12}, {9, 6}};
    TemplateFit t;
    bool accepted = false;
    ASSERT_FALSE(load_template<PerAxis>(rec, 0, 2, 4, t, accepted));
    EnergyScratch s;
    EnergyTriple e;
    ASSERT_TRUE(check_global_energy<PerAxis>(t, s, e));
    EXPECT_LT(e.tenth, 1e-14f);
    // A displacement of one template pixel along the rows weighs (1/char_width)^2.
    t.char_support[2].weight[0] = static_cast<float>(t.char_support[2].weight[0] + 1.0 / 10);
    ASSERT_TRUE(check_global_energy<PerAxis>(t, s, e));
    EXPECT_NEAR(e.tenth, 0.01, 1e-7);
}

}  // namespace
}  // namespace match
