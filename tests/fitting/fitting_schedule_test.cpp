/*
 * Pins down the numbers of the reference fit: the width and strength of each epoch, which points
 * an update moves and how far, the order a shuffle gives and the draws a whole fit uses. set_epoch
 * must come before update_one, which takes its square and its step from the values stored in the
 * template.
 */
#include "fitting/fitting_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/variant.h"

namespace match {
namespace {

TEST(FittingSchedule, EpochRows) {
    struct Row {
        int16_t counter, effect_range, half;
        float alpha;
    };
    for (const auto [counter, range, half, alpha] :
         {Row{0, 75, 37, 0.4f}, Row{1, 73, 36, 0.392f}, Row{2, 72, 36, 0.384f},
          Row{25, 37, 18, 0.2f}, Row{48, 3, 1, 0.016f}, Row{49, 1, 0, 0.008f}}) {
        TemplateFit t;
        set_epoch(t, counter);
        EXPECT_EQ(t.effect_range, range) << counter;
        EXPECT_EQ(t.effect_range >> 1, half) << counter;
        // The expected value is worked out in double and rounded to float once, so exact equality
        // is required; the table's alpha is only a readable check.
        EXPECT_EQ(t.current_alpha, static_cast<float>(0.4 - 0.008 * counter)) << counter;
        EXPECT_NEAR(t.current_alpha, alpha, 1e-7) << counter;
    }
}

// Points on a line of columns 0, 5, 10, ... on row 0, weights all at the origin.
TemplateFit line_template(int n) {
    TemplateFit t;
    t.char_pixel_no = static_cast<int16_t>(n);
    // The box has to reach the last column, 5 * (n - 1), to cover the points set below.
    t.char_max_y = static_cast<int16_t>(5 * (n - 1));
    for (int i = 0; i < n; ++i) t.char_support[i].pos_y = static_cast<int16_t>(5 * i);
    return t;
}

TEST(FittingSchedule, UpdateMovesTheWholeSquareByAlpha) {
    TemplateFit t = line_template(6);  // columns 0..25
    set_epoch(t, 40);                  // effect_range 15, half-width 7
    FrameSamples f;
    f.input_data = {0.5f, -0.25f};
    update_one(f, t, 0, 0, 10);  // square: columns 3..17 -> points at 5, 10, 15
    const float alpha = t.current_alpha;
    for (int i = 0; i < 6; ++i) {
        const bool moved = i >= 1 && i <= 3;
        // A step goes alpha of the way to the sample, here 0 + alpha * (0.5 - 0), and is equally
        // large across the square, with no fall-off from its centre.
        EXPECT_EQ(t.char_support[i].weight[0], moved ? static_cast<float>(0.5 * alpha) : 0.0f) << i;
        EXPECT_EQ(t.char_support[i].weight[1], moved ? static_cast<float>(-0.25 * alpha) : 0.0f);
    }
}

TEST(FittingSchedule, LastEpochMovesOnlyTheWinnersPosition) {
    TemplateFit t = line_template(3);
    t.char_support[2].pos_y = 5;  // shares the winner's position
    // effect_range 1 gives half-width 1 >> 1 = 0, so the square is a single position.
    set_epoch(t, 49);
    FrameSamples f;
    f.input_data = {1.0f, 1.0f};
    update_one(f, t, 0, 0, 5);
    EXPECT_EQ(t.char_support[0].weight[0], 0.0f);
    EXPECT_EQ(t.char_support[1].weight[0], 0.008f);
    EXPECT_EQ(t.char_support[2].weight[0], 0.008f);
}

TEST(FittingSchedule, ShuffleSwapsWithDrawsOverTheWholeRange) {
    std::vector<int16_t> seq = {0, 1, 2, 3, 4};
    Lcg rng{1};
    Lcg copy = rng;
    shuffle(seq, rng);
    std::vector<int16_t> expected = {0, 1, 2, 3, 4};
    // Each index may swap with any place, even one already visited, unlike in a Fisher-Yates
    // shuffle. Drawing only from the rest would change the order for a given seed.
    for (size_t i = 0; i < 5; ++i) std::swap(expected[i], expected[copy.draw() % 5]);
    EXPECT_EQ(seq, expected);
    EXPECT_EQ(rng.state, copy.state);
}

TEST(FittingSchedule, OneSampleIsPresentedFiftyTimes) {
    // Every draw gives k = 0; the fit takes exactly 50 draws and the one
    // point walks toward the sample, never past it.
    TemplateFit t = line_template(1);
    t.char_support[0].weight[0] = -0.5f;
    t.search_width = t.search_height = 1;
    FrameSamples f;
    f.input_data = {0.25f, 0.0f};
    std::vector<int16_t> seq(1);
    Lcg rng{7};
    Lcg expected = rng;
    // Moves the copy ahead by the draws of a one-sample fit, so the final states can be compared.
    expected.jump(draws_per_fit(1));
    train_vector<SingleScale>(f, t, seq, rng);
    EXPECT_EQ(rng.state, expected.state);
    // The counter ends one past the last epoch, while range and alpha keep the values of epoch 49.
    EXPECT_EQ(t.counter, 50);
    EXPECT_EQ(t.effect_range, 1);
    EXPECT_EQ(t.current_alpha, 0.008f);
    // The first step goes from -0.5 to -0.5 + 0.4 * 0.75 = -0.2; with alpha below 1 the remaining
    // distance shrinks but never changes sign.
    EXPECT_GT(t.char_support[0].weight[0], -0.5f);
    EXPECT_LE(t.char_support[0].weight[0], 0.25f);
}

}  // namespace
}  // namespace match
