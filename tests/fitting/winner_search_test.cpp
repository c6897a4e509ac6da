#include "fitting/winner_search.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "state/variant.h"

namespace match {
namespace {

// A template whose box, centre and search window are set by hand and whose
// weights equal its grid positions scaled by 1/100, so distances are easy to read.
TemplateFit grid_template(std::vector<std::pair<int16_t, int16_t>> points, int16_t dim,
                          int32_t half) {
    TemplateFit t;
    t.char_pixel_no = static_cast<int16_t>(points.size());
    t.char_min_x = t.char_min_y = 0;
    t.char_max_x = t.char_max_y = static_cast<int16_t>(dim - 1);
    t.char_width = t.char_height = t.char_dim = dim;
    t.char_center_x = t.char_center_y = 0.0f;
    t.search_width = t.search_height = half;
    for (size_t i = 0; i < points.size(); ++i) {
        t.char_support[i].pos_x = points[i].first;
        t.char_support[i].pos_y = points[i].second;
        t.char_support[i].weight[0] = points[i].first / 100.0f;
        t.char_support[i].weight[1] = points[i].second / 100.0f;
    }
    return t;
}

FrameSamples one_sample(float s0, float s1) {
    FrameSamples f;
    f.input_data = {s0, s1};
    return f;
}

std::pair<int, int> winner(const FrameSamples& f, const TemplateFit& t) {
    int x = -7, y = -7;
    find_closest<SingleScale>(f, t, 0, &x, &y);
    return {x, y};
}

TEST(WinnerSearch, NearestCandidateInTheWindowWins) {
    const TemplateFit t = grid_template({{10, 10}, {12, 12}, {50, 50}}, 100, 5);
    EXPECT_EQ(winner(one_sample(0.115f, 0.115f), t), (std::pair{12, 12}));
    EXPECT_EQ(winner(one_sample(0.10f, 0.10f), t), (std::pair{10, 10}));
}

TEST(WinnerSearch, EmptyWindowGivesTheOrigin) {
    const TemplateFit t = grid_template({{10, 10}, {12, 12}}, 100, 5);
    EXPECT_EQ(winner(one_sample(0.5f, 0.5f), t), (std::pair{0, 0}));
}

TEST(WinnerSearch, EqualDistancesGoToTheLowerIndex) {
    // Two points at one grid position and one weight: the first one is
    // reported, which is the shared position either way; then two
    // positions at equal distance on both sides of the sample.
    TemplateFit t = grid_template({{20, 18}, {20, 22}}, 100, 5);
    EXPECT_EQ(winner(one_sample(0.20f, 0.20f), t), (std::pair{20, 18}));
    std::swap(t.char_support[0], t.char_support[1]);
    EXPECT_EQ(winner(one_sample(0.20f, 0.20f), t), (std::pair{20, 22}));
}

TEST(WinnerSearch, WindowBordersAreInside) {
    // Sample maps to grid (30, 30); half-size 4: positions 26 and 34 take part, 25 and 35 do not.
    struct Case {
        int16_t x, y;
        bool inside;
    };
    for (const auto [x, y, inside] :
         {Case{26, 30, true}, Case{34, 30, true}, Case{30, 26, true}, Case{30, 34, true},
          Case{25, 30, false}, Case{30, 35, false}}) {
        const TemplateFit t = grid_template({{x, y}}, 100, 4);
        const auto expected = inside ? std::pair<int, int>{x, y} : std::pair<int, int>{0, 0};
        EXPECT_EQ(winner(one_sample(0.30f, 0.30f), t), expected) << x << "," << y;
    }
}

TEST(WinnerSearch, FarCandidatesNeverWin) {
    TemplateFit t = grid_template({{30, 30}}, 100, 4);
    t.char_support[0].weight[0] = 1001.0f;  // squared distance above 1000000
    EXPECT_EQ(winner(one_sample(0.30f, 0.30f), t), (std::pair{0, 0}));
}

TEST(WinnerSearch, MappedCoordinatesTruncateTowardZero) {
    // -0.7 maps to grid 0 and 12.9 to 12: with half-size 1 the window is
    // rows -1..1 (clipped to 0..1) and columns 11..13.
    TemplateFit t = grid_template({{1, 13}, {1, 14}}, 10, 1);
    t.char_min_x = -5;
    const auto w = search_window<SingleScale>(one_sample(-0.07f, 1.29f), t, 0);
    EXPECT_EQ(w.i1, -1);
    EXPECT_EQ(w.i2, 1);
    EXPECT_EQ(w.j1, 11);
    EXPECT_EQ(w.j2, 9);  // clipped to the box's last column
}

TEST(WinnerSearch, PerAxisMapsEachAxisByItsOwnExtent) {
    TemplateFit t = grid_template({{5, 40}}, 100, 2);
    t.char_width = 10;
    t.char_height = 100;
    int x = 0, y = 0;
    find_closest<PerAxis>(one_sample(0.5f, 0.4f), t, 0, &x, &y);
    EXPECT_EQ(std::pair(x, y), (std::pair{5, 40}));
}

}  // namespace
}  // namespace match
