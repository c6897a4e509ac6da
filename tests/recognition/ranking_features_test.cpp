// The ranking features of a hand-worked frame: two fitted templates and one
// turned away, with every place, standardised energy, gap and sum worked
// out by hand; a template's extents from its points; and the features of
// the ink against the frames file's largest, the same for the same ink
// whatever the frame around it.
#include "recognition/ranking_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "recognition/frame_plan.h"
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

TEST(RankingFeatures, TheInkAgainstTheSetsLargest) {
    const std::vector<TemplateOutcome> t = {outcome(0, 20, true, {}), outcome(1, 30, true, {})};
    const std::vector<TemplateShape> shapes = {{150, 150, {}}, {300, 100, {}}};
    FrameFacts frame{10, 80, 80, 32, 16, {}};
    frame.set_rows = 40;
    frame.set_cols = 32;
    const auto rows = ranking_features(t, shapes, frame);
    struct Expect {
        const char* name;
        float values[2];
    };
    const std::vector<Expect> expected = {
        {"ink_rows_set", {0.8f, 0.8f}},
        {"ink_cols_set", {0.5f, 0.5f}},
        {"rows_set_gap", {0.3f, -0.2f}},
        {"cols_set_gap", {0, 0.5f - 1.0f / 3.0f}},
        {"rows_set_log_gap", {std::log(1.6f), std::log(0.8f)}},
        {"ink_rows_share", {0.4f, 0.4f}},  // against the frame: another size, another value
    };
    for (const Expect& e : expected) {
        for (size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(feature(rows[k], e.name), e.values[k], 1e-6) << e.name << " of " << k;
    }
}

// The same ink drawn into a 64 x 64 frame and, further from its edges, into
// an 80 x 80 one: with the files' largest ink the same, the ink box's
// features against the set are the same, those against the frame are not.
TEST(RankingFeatures, TheSameInkInALargerFrameReadsTheSame) {
    using testing::block;
    using testing::packed_frame;
    testing::Points ink = block(10, 20, 30, 12);
    const testing::Points bar = block(40, 20, 4, 24);
    ink.insert(ink.end(), bar.begin(), bar.end());
    testing::Points moved;
    for (const auto& [r, c] : ink) moved.emplace_back(r + 8, c + 8);
    struct Drawn {
        FrameGeometry geo;
        std::string bytes;
    };
    const Drawn drawn[] = {{FrameGeometry{64, 64, 8}, packed_frame(64, 64, ink)},
                           {FrameGeometry{80, 80, 10}, packed_frame(80, 80, moved)}};
    std::vector<FeatureRow> rows[2];
    for (int k = 0; k < 2; ++k) {
        const std::span<const uint8_t> bytes(
            reinterpret_cast<const uint8_t*>(drawn[k].bytes.data()), drawn[k].bytes.size());
        FrameSamples f;
        extract_samples<SingleScale>(FitPath::fast, drawn[k].geo, bytes, f);
        const InkExtent set = frame_ink_extent(drawn[k].geo, bytes);
        EXPECT_EQ(set.rows, 34);
        EXPECT_EQ(set.cols, 24);
        TemplateRecord r;
        r.count = 3;
        r.points = {{0, 0}, {200, 40}, {100, 150}};
        const std::vector<TemplateShape> shapes = {template_shape(r)};
        rows[k] = ranking_features(std::vector<TemplateOutcome>{outcome(0, 3, true, {1, 2, 3})},
                                   shapes, frame_facts(f, drawn[k].geo, set));
    }
    for (const char* name : {"ink_rows_set", "ink_cols_set", "rows_set_gap", "cols_set_gap",
                             "rows_set_log_gap", "ink_ratio", "ratio_gap", "points_per_sample"})
        EXPECT_EQ(feature(rows[0][0], name), feature(rows[1][0], name)) << name;
    for (const char* name : {"ink_rows_share", "ink_cols_share", "rows_gap", "cols_gap"})
        EXPECT_NE(feature(rows[0][0], name), feature(rows[1][0], name)) << name;
    EXPECT_EQ(feature(rows[0][0], "ink_rows_set"), 1.0f);
}

TEST(RankingFeatures, EveryNameOnce) {
    std::vector<std::string_view> names(kFeatureNames.begin(), kFeatureNames.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](auto n) { return n.empty(); }));
    for (const std::string_view bound : kFrameBoundFeatures)
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), bound)) << bound;
}

}  // namespace
}  // namespace match
