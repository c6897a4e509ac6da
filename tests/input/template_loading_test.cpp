/*
 * Builds small template records in memory and checks what load_template makes of them under the
 * SingleScale and PerAxis variants. A load gives two separate answers: a returned refusal, tested
 * for absence or by its message, and the accepted flag, which depends on point density. The filled
 * TemplateFit is then read for its box, search sizes and weights. SingleScale scales both axes by
 * one dimension, PerAxis each axis by its own extent.
 */
#include "input/template_loading.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/variant.h"

namespace match {
namespace {

TemplateRecord record_of(std::vector<std::pair<int16_t, int16_t>> points) {
    TemplateRecord rec;
    // The count is taken before the move, because a moved-from vector has no dependable size.
    rec.count = static_cast<int16_t>(points.size());
    rec.points = std::move(points);
    return rec;
}

// A record of n points on one row, one grid unit apart.
TemplateRecord row_of(int n) {
    std::vector<std::pair<int16_t, int16_t>> points;
    for (int i = 0; i < n; ++i) points.emplace_back(0, static_cast<int16_t>(i));
    return record_of(points);
}

template <class Variant>
bool accepts(int points, int samples) {
    TemplateFit t;
    bool accepted = false;
    // An unsuitable density is not a refusal: the load returns empty and gives its verdict through
    // accepted alone.
    EXPECT_FALSE(
        load_template<Variant>(row_of(points), 0, static_cast<int16_t>(samples), 4, t, accepted));
    return accepted;
}

TEST(TemplateLoading, DensityBoundsPerVariant) {
    struct Case {
        int points, samples;
        bool sq, ax;
    };
    // The pairs bracket each bound on points divided by samples. SingleScale passes at 4/4 = 1 and
    // 3/1 = 3 but fails at 19/20 and 61/20; PerAxis passes at 4/8 = 0.5 and 9/2 = 4.5 but fails at
    // 9/20 and 91/20.
    for (const auto [points, samples, sq, ax] : {
             Case{40, 20, true, true},
             Case{70, 20, false, true},
             Case{15, 20, false, true},
             Case{9, 20, false, false},
             Case{3, 1, true, true},
             Case{4, 4, true, true},
             Case{4, 8, false, true},
             Case{9, 2, false, true},
             Case{61, 20, false, true},
             Case{19, 20, false, true},
             Case{91, 20, false, false},
             Case{0, 5, false, false},
         }) {
        EXPECT_EQ(accepts<SingleScale>(points, samples), sq) << points << "/" << samples;
        EXPECT_EQ(accepts<PerAxis>(points, samples), ax) << points << "/" << samples;
    }
}

TEST(TemplateLoading, MissingRecordIsRejected) {
    TemplateRecord missing;  // count -1, no points
    TemplateFit t;
    // Starts as true so that the check below shows the load cleared it.
    bool accepted = true;
    EXPECT_FALSE(load_template<PerAxis>(missing, 3, 1, 4, t, accepted));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(t.char_pixel_no, -1);
}

TEST(TemplateLoading, FourPointTemplateInBothVariants) {
    const TemplateRecord rec = record_of({{0, 0}, {0, 10}, {20, 0}, {20, 10}});
    TemplateFit sq, ax;
    bool accepted = false;
    ASSERT_FALSE(load_template<SingleScale>(rec, 0, 4, 4, sq, accepted));
    ASSERT_TRUE(accepted);
    ASSERT_FALSE(load_template<PerAxis>(rec, 0, 4, 4, ax, accepted));
    ASSERT_TRUE(accepted);
    for (const TemplateFit* t : {&sq, &ax}) {
        EXPECT_EQ(t->char_min_x, 0);
        EXPECT_EQ(t->char_max_x, 20);
        EXPECT_EQ(t->char_min_y, 0);
        EXPECT_EQ(t->char_max_y, 10);
        EXPECT_EQ(t->char_width, 21);
        EXPECT_EQ(t->char_height, 11);
        EXPECT_EQ(t->char_center_x, 10.0f);
        EXPECT_EQ(t->char_center_y, 5.0f);
    }
    // SingleScale uses the larger of 21 and 11 for both axes. The search sizes equal whole
    // division by 4 plus one: 21 / 4 + 1 = 6 and 11 / 4 + 1 = 3.
    EXPECT_EQ(sq.char_dim, 21);
    EXPECT_EQ(sq.search_width, 6);
    EXPECT_EQ(sq.search_height, 6);
    EXPECT_EQ(ax.search_width, 6);
    EXPECT_EQ(ax.search_height, 3);
    // A weight is the offset from the centre over the extent: point 3 is (20, 10) and the centre
    // (10, 5), so the offsets are 10 and 5.
    EXPECT_EQ(sq.char_support[3].weight[0], static_cast<float>(10.0 / 21));
    EXPECT_EQ(sq.char_support[3].weight[1], static_cast<float>(5.0 / 21));
    EXPECT_EQ(ax.char_support[0].weight[1], static_cast<float>(-5.0 / 11));
    EXPECT_NEAR(sq.char_support[0].weight[0], -0.476190, 1e-6);
    EXPECT_NEAR(sq.char_support[0].weight[1], -0.238095, 1e-6);
    EXPECT_NEAR(ax.char_support[3].weight[1], 0.454545, 1e-6);
}

TEST(TemplateLoading, OneRowTemplateHasZeroRowWeightsPerAxis) {
    TemplateFit t;
    bool accepted = false;
    ASSERT_FALSE(load_template<PerAxis>(row_of(10), 0, 10, 4, t, accepted));
    EXPECT_EQ(t.char_width, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t.char_support[i].weight[0], 0.0f);
}

TEST(TemplateLoading, BoxComesFromThePointsEvenWhenAllNegative) {
    // A maximum that started from 0 would outlast these points and stretch the box to 0.
    const TemplateRecord rec = record_of({{-30, -5}, {-10, -25}, {-20, -15}});
    TemplateFit t;
    bool accepted = false;
    ASSERT_FALSE(load_template<SingleScale>(rec, 0, 2, 4, t, accepted));
    EXPECT_EQ(t.char_min_x, -30);
    EXPECT_EQ(t.char_max_x, -10);
    EXPECT_EQ(t.char_min_y, -25);
    EXPECT_EQ(t.char_max_y, -5);
    EXPECT_EQ(t.char_dim, 21);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(std::fabs(t.char_support[i].weight[0]), 1.0f);
        EXPECT_LT(std::fabs(t.char_support[i].weight[1]), 1.0f);
    }
}

TEST(TemplateLoading, RefusesMoreThanThreeHundredPoints) {
    TemplateRecord rec;
    rec.count = 301;
    TemplateFit t;
    bool accepted = false;
    const LoadRefusal r = load_template<SingleScale>(rec, 7, 100, 4, t, accepted);
    EXPECT_EQ(r.value_or(RunStop{}).message,
              "template 7 has 301 support points; the limit is 300\n");
}

TEST(TemplateLoading, RefusesAnExtentBeyondSixteenBits) {
    // Each coordinate fits in 16 bits, but the extent 20000 + 20000 + 1 = 40001 does not.
    const TemplateRecord rec = record_of({{-20000, 0}, {20000, 0}});
    TemplateFit t;
    bool accepted = false;
    const LoadRefusal r = load_template<PerAxis>(rec, 4, 1, 4, t, accepted);
    EXPECT_EQ(r.value_or(RunStop{}).message,
              "template 4 spans 40001 grid units; the limit is 32767\n");
    const TemplateRecord widest = record_of({{-16384, 0}, {16382, 0}});  // exactly 32767
    EXPECT_FALSE(load_template<PerAxis>(widest, 4, 1, 1, t, accepted));
    EXPECT_EQ(t.char_width, 32767);
    EXPECT_EQ(t.search_width, 32768);  // held in 32 bits: no wrap with search_range 1
}

}  // namespace
}  // namespace match
