/*
 * Checks how templates are put in order from nine energies each: every criterion gives each
 * template a place, ties go to the lower index, and the places are weighted and summed, the
 * smallest sum coming first. tables_of and row_of build small inputs in which a template is a row
 * and a criterion a column. The tests call rank_templates directly when they need the sums left in
 * the tables, and through ranked when only the verdict matters.
 */
#include "recognition/ranking.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

RankTables tables_of(const std::vector<EnergyRow>& rows) {
    RankTables tb;
    for (size_t c = 0; c < rows.size(); ++c) tb.energy[c] = rows[c];
    return tb;
}

EnergyRow row_of(float v) {
    EnergyRow r;
    r.fill(v);
    return r;
}

// Works on tables of its own, so two calls on the same rows both start from unsorted energies.
std::vector<int16_t> ranked(const std::vector<EnergyRow>& rows, int count,
                            const ItemWeights& w = kItemWeight) {
    RankTables tb = tables_of(rows);
    const auto chosen = rank_templates(tb, static_cast<int>(rows.size()), w, count);
    return {chosen.begin(), chosen.end()};
}

TEST(Ranking, EqualEnergiesKeepIndexOrder) {
    std::vector<EnergyRow> rows = {row_of(0), row_of(0), row_of(0)};
    rows[0][0] = 0.5f;
    rows[1][0] = 0.2f;
    rows[2][0] = 0.2f;
    RankTables tb = tables_of(rows);
    rank_criteria(tb, 3);
    // rank holds the template at each place, not the place of each template: 0.2, 0.2, 0.5 puts
    // templates 1, 2, 0 at places 0, 1, 2.
    EXPECT_EQ(tb.rank[0][0], 1);
    EXPECT_EQ(tb.rank[1][0], 2);
    EXPECT_EQ(tb.rank[2][0], 0);
    EXPECT_EQ(tb.energy[0][0], 0.2f);  // sorted in place
    EXPECT_EQ(tb.energy[2][0], 0.5f);
}

TEST(Ranking, PlaceSumsAndVerdict) {
    RankTables tb = tables_of({row_of(1), row_of(1), row_of(0)});
    const auto chosen = rank_templates(tb, 3, kItemWeight, 3);
    // Template 0 is second in all nine criteria and the weights add up to 15, so 1 x 15; template
    // 1, tied with it, is third, so 2 x 15.
    EXPECT_EQ(tb.total_rank[0], 15);
    EXPECT_EQ(tb.total_rank[1], 30);
    EXPECT_EQ(tb.total_rank[2], 0);
    EXPECT_EQ(std::vector<int16_t>(chosen.begin(), chosen.end()), (std::vector<int16_t>{2, 0, 1}));
}

TEST(Ranking, AllRejectedKeepsIndexOrder) {
    RankTables tb = tables_of(std::vector<EnergyRow>(5, row_of(10000)));
    const auto chosen = rank_templates(tb, 5, kItemWeight, 3);
    for (int16_t c = 0; c < 5; ++c) EXPECT_EQ(tb.total_rank[c], 15 * c);
    EXPECT_EQ(std::vector<int16_t>(chosen.begin(), chosen.end()), (std::vector<int16_t>{0, 1, 2}));
}

TEST(Ranking, RejectedTemplatesComeAfterEveryFittedOne) {
    std::vector<EnergyRow> rows = {row_of(10000), row_of(0), row_of(10000), row_of(0)};
    // This costs template 1 one place in criterion 0, while the tie at 0 still puts it before
    // template 3 in the other eight.
    rows[1][0] = 9999.0f;
    EXPECT_EQ(ranked(rows, 4), (std::vector<int16_t>{1, 3, 0, 2}));
}

TEST(Ranking, CriteriaThreeToFiveFavourTheLowerIndex) {
    // Two fitted templates: 1 is better in criteria 0..2 and 6..8 by one place
    // each, but the zeros of criteria 3..5 put 0 first there.
    EnergyRow a = row_of(0.0f), b = row_of(0.0f);
    for (size_t i : {0u, 1u, 2u, 6u, 7u, 8u}) {
        a[i] = 2.0f;
        b[i] = 1.0f;
    }
    EXPECT_EQ(ranked({a, b}, 2), (std::vector<int16_t>{1, 0}));  // 12 against 3
    EXPECT_EQ(ranked({a, b}, 2, {0, 0, 0, 5, 5, 5, 0, 0, 0}), (std::vector<int16_t>{0, 1}));
}

TEST(Ranking, EqualSumsGoToTheLowerIndex) {
    // Each template loses one of the two weighted criteria.
    EnergyRow a = row_of(0.0f), b = row_of(0.0f);
    a[0] = 1.0f;
    b[1] = 1.0f;
    RankTables tb = tables_of({a, b});
    const auto chosen = rank_templates(tb, 2, {1, 1, 0, 0, 0, 0, 0, 0, 0}, 2);
    EXPECT_EQ(tb.total_rank[0], 1);
    EXPECT_EQ(tb.total_rank[1], 1);
    EXPECT_EQ(chosen[0], 0);
    EXPECT_EQ(chosen[1], 1);
}

}  // namespace
}  // namespace match
