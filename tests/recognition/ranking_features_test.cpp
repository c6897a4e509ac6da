// The ranking features of a hand-worked frame: two fitted templates and one
// turned away, with every place, standardised energy, gap and sum worked
// out by hand; and a template's extents from its points.
#include "recognition/ranking_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "recognition/template_scoring.h"

namespace match {
namespace {

float feature(const FeatureRow& row, const std::string& name) {
    const auto at = std::find(kFeatureNames.begin(), kFeatureNames.end(), name);
    if (at == kFeatureNames.end()) throw std::invalid_argument("no feature " + name);
    return row[static_cast<size_t>(at - kFeatureNames.begin())];
}

TemplateOutcome outcome(int16_t index, int16_t points, bool accepted, EnergyRow energy) {
    return {index, points, accepted, energy};
}

TEST(RankingFeatures, AHandWorkedFrame) {
    const std::vector<TemplateOutcome> t = {
        outcome(0, 20, true, {1, 4, 0, 0, 0, 0, 2, 2, 2}),
        outcome(1, 30, true, {3, 2, 0, 0, 0, 0, 4, 1, 5}),
        outcome(2, 5, false, rejected_row()),
    };
    const std::vector<TemplateShape> shapes = {{150, 150, {}}, {300, 100, {}}, {0, 0, {}}};
    const FrameFacts frame{10, 64, 64, 32, 16, {}};
    const auto rows = ranking_features(t, shapes, frame);
    ASSERT_EQ(rows.size(), 3u);
    struct Expect {
        const char* name;
        float values[3];
    };
    const std::vector<Expect> expected = {
        {"e0", {1, 3, 10000}},
        {"place0", {0, 1, 2}},
        {"place1", {1, 0, 2}},
        {"place2", {0, 1, 2}},  // equal energies: the lower index first
        {"place7", {1, 0, 2}},
        {"z0", {-1, 1, 0}},  // mean 2, deviation 1 over the fitted two
        {"z1", {1, -1, 0}},
        {"z2", {0, 0, 0}},     // no spread
        {"z8", {-1, 1, 0}},    // mean 3.5, deviation 1.5
        {"zgap0", {0, 2, 1}},  // less the least z of a fitted template, -1
        {"zgap1", {2, 0, 1}},
        {"place_sum", {4, 8, 24}},  // 3 x (places 0-2) + places 6-8
        {"place_sum_place", {0, 1, 2}},
        {"z_sum", {-1, 1, 0}},
        {"accepted", {1, 1, 0}},
        {"points_per_sample", {2, 3, 0.5f}},
        {"ink_rows", {32, 32, 32}},
        {"ink_cols", {16, 16, 16}},
        {"ink_ratio", {0.5f, 0.5f, 0.5f}},
        {"template_rows", {0.5f, 1, 0}},
        {"template_cols", {0.5f, 1.0f / 3.0f, 0}},
        {"template_ratio", {1, 1.0f / 3.0f, 0}},
        {"rows_gap", {0, -0.5f, 0.5f}},
        {"cols_gap", {-0.25f, 0.25f - 1.0f / 3.0f, 0.25f}},
        {"ratio_gap", {std::log(0.5f), std::log(1.5f), 0}},
        {"rows_log_gap", {0, std::log(0.5f), 0}},
        {"samples", {10, 10, 10}},
        {"template", {0, 1, 2}},
    };
    for (const Expect& e : expected) {
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(feature(rows[k], e.name), e.values[k], 1e-6) << e.name << " of " << k;
    }
}

// A frame of one sample against a template of one point, one of a flat
// pair (their maps worked out in shape_distance_test) and one of no points:
// the distances both ways, the shares beyond an eighth of the box, and each
// less the frame's least.
TEST(RankingFeatures, ShapeDistancesAndTheirGaps) {
    FrameSamples f;
    f.input_data = {0.25f, -0.5f};
    const FrameFacts frame = frame_facts(f, FrameGeometry{64, 64, 8});
    TemplateRecord one, pair;
    one.count = 1;
    one.points = {{100, 200}};
    pair.count = 2;
    pair.points = {{0, 0}, {0, 10}};
    const std::vector<TemplateShape> shapes = {template_shape(pair), template_shape(one),
                                               template_shape(TemplateRecord{})};
    const std::vector<TemplateOutcome> t = {outcome(0, 2, true, {}), outcome(1, 1, true, {}),
                                            outcome(2, 0, false, rejected_row())};
    const auto rows = ranking_features(t, shapes, frame);
    const double half = 1.0 / 24.0, near = std::sqrt(2.0) * half;
    const double across = std::hypot(half, 0.5 - half), none = kNoShapeDistance;
    struct Expect {
        const char* name;
        double values[3];
    };
    const std::vector<Expect> expected = {
        {"ink_miss", {across, near, none}},
        {"template_miss", {across, near, none}},
        {"shape_miss", {2 * across, 2 * near, 2 * none}},
        {"ink_far", {1, 0, 1}},
        {"template_far", {1, 0, 1}},
        {"ink_miss_gap", {across - near, 0, none - near}},
        {"template_miss_gap", {across - near, 0, none - near}},
        {"shape_miss_gap", {2 * (across - near), 0, 2 * (none - near)}},
        {"ink_far_gap", {1, 0, 1}},
        {"template_far_gap", {1, 0, 1}},
    };
    for (const Expect& e : expected) {
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(feature(rows[k], e.name), e.values[k], 1e-6) << e.name << " of " << k;
    }
}

TEST(RankingFeatures, ATemplatesExtentsCountBothEndPoints) {
    TemplateRecord r;
    r.count = 3;
    r.points = {{10, 20}, {40, 20}, {25, 80}};
    const TemplateShape s = template_shape(r);
    EXPECT_EQ(s.rows, 31.0f);
    EXPECT_EQ(s.cols, 61.0f);
    EXPECT_EQ(template_shape(TemplateRecord{}).rows, 0.0f);
}

TEST(RankingFeatures, EveryNameOnce) {
    std::vector<std::string_view> names(kFeatureNames.begin(), kFeatureNames.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace match
