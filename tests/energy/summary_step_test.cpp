/*
 * Feeds short lists with known answers to summarise and checks the mean over the whole list, the
 * means of its largest values and the descending list left in best_energy. The input must be in
 * char_energy before the call, which summarise_values takes care of.
 */
#include "energy/summary_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

EnergyTriple summarise_values(const std::vector<float>& values, EnergyScratch& s) {
    for (size_t i = 0; i < values.size(); ++i) s.char_energy[i] = values[i];
    return summarise(s, static_cast<int>(values.size()));
}

TEST(SummaryStep, OneValueGivesItThreeTimes) {
    EnergyScratch s;
    const EnergyTriple e = summarise_values({0.75f}, s);
    EXPECT_EQ(e.mean, 0.75f);
    EXPECT_EQ(e.third, 0.75f);
    EXPECT_EQ(e.tenth, 0.75f);
}

TEST(SummaryStep, CountsOfTheLargestValues) {
    // count / 3 + 1 and count / 10 + 1 values, largest first.
    struct Case {
        std::vector<float> values;
        float mean, third, tenth;
    };
    // In the last case 11 values give 11 / 3 + 1 = 4 and 11 / 10 + 1 = 2, so third is (9 + 6 + 0 +
    // 0) / 4 and tenth is (9 + 6) / 2.
    const Case cases[] = {
        {{1, 2}, 1.5f, 2.0f, 2.0f},
        {{4, 1, 3, 2, 5}, 3.0f, 4.5f, 5.0f},
        {{0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 6}, 15.0f / 11, 15.0f / 4, 7.5f},
    };
    for (const Case& c : cases) {
        EnergyScratch s;
        const EnergyTriple e = summarise_values(c.values, s);
        EXPECT_FLOAT_EQ(e.mean, c.mean) << c.values.size();
        EXPECT_FLOAT_EQ(e.third, c.third) << c.values.size();
        EXPECT_FLOAT_EQ(e.tenth, c.tenth) << c.values.size();
    }
}

TEST(SummaryStep, ThreeHundredValuesKeepTheLargest101Descending) {
    std::vector<float> values;
    // 37 and 300 share no factor, so each number from 0 to 299 appears once, out of order.
    for (int i = 0; i < 300; ++i) values.push_back(static_cast<float>((i * 37) % 300));
    EnergyScratch s;
    summarise_values(values, s);
    for (int j = 0; j < 101; ++j) EXPECT_EQ(s.best_energy[j], 299.0f - j) << j;
}

TEST(SummaryStep, SumsRoundToFloatAfterEveryAddition) {
    // 1 + 2^-24 is not a float: summed in a float cell the small values vanish.
    EnergyScratch s;
    // The 1 must come first: the small values added together beforehand would be large enough to
    // survive.
    const EnergyTriple e = summarise_values({1.0f, 0x1p-24f, 0x1p-24f, 0x1p-24f}, s);
    EXPECT_EQ(e.mean, 0.25f);
}

}  // namespace
}  // namespace match
