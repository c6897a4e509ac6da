// Touching characters: where they are cut, and which characters are worth
// trying to cut (poorly fitted and wide for their line).
#include <gtest/gtest.h>

#include "common/raster_fixtures.h"
#include "page/characters/char_merging.h"
#include "page/characters/char_splitting.h"
#include "page/layout/layout_params.h"

namespace match {
namespace {

using test::fill;

// Two blocks joined by a thin bridge at column 14..15 (of a 30-column glyph).
Bitmap touching_pair() {
    Bitmap b(20, 30);
    fill(b, 0, 0, 20, 13);
    fill(b, 0, 17, 20, 13);
    fill(b, 18, 13, 2, 4);  // the bridge along the bottom
    return b;
}

TEST(Splitting, CutsFallInTheThinnestColumnsOfTheMiddle) {
    const std::vector<int32_t> cuts = cut_columns(touching_pair());
    ASSERT_FALSE(cuts.empty());
    EXPECT_GE(cuts.front(), 13);
    EXPECT_LE(cuts.front(), 16);
    for (size_t i = 1; i < cuts.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_GT(std::abs(cuts[i] - cuts[j]), 2);
    EXPECT_LE(cuts.size(), kMaxCuts.value);
}

TEST(Splitting, ACutGivesTwoCharactersTightRoundTheirInk) {
    Bitmap page(40, 60);
    const Bitmap pair = touching_pair();
    for (int32_t r = 0; r < pair.rows; ++r)
        for (int32_t c = 0; c < pair.cols; ++c)
            if (pair.at(r, c)) page.set(10 + r, 5 + c);
    fill(page, 12, 45, 15, 4);  // another piece, not part of the character
    const PagePieces pieces{connected_components(page), {0, 1}, 20};
    const int32_t id = pieces.map.label_at(10, 5);
    const PageChar ch{pieces.map.components[size_t(id)].box, {id}};
    const auto [left, right] = split_at(pieces, ch, 15);
    EXPECT_EQ(left.box.left, 5);
    EXPECT_EQ(left.box.right, 19);
    EXPECT_EQ(right.box.left, 20);
    EXPECT_EQ(right.box.right, 34);
    EXPECT_EQ(left.box.top, 10);
    EXPECT_EQ(right.box.bottom, 29);
}

CharRecognition with_fit(float energy) {
    CharRecognition r;
    r.fitted = true;
    r.order = {0};
    r.outcome.templates.resize(1);
    r.outcome.templates[0].energy[0] = energy;
    return r;
}

TEST(Splitting, OnlyPoorFitsOfWideCharactersAreTried) {
    LineMetrics m;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    const PageChar wide{Box{0, 0, 19, 29}, {0}}, narrow{Box{0, 0, 19, 12}, {0}};
    EXPECT_TRUE(worth_splitting(wide, with_fit(0.05f), m));
    EXPECT_FALSE(worth_splitting(wide, with_fit(0.01f), m));    // fits well
    EXPECT_FALSE(worth_splitting(narrow, with_fit(0.05f), m));  // one letter's width
    EXPECT_TRUE(worth_splitting(wide, CharRecognition{}, m));   // nothing fitted at all
    // Fitted well, but as a character that does not fit its place ("ry" as W).
    EXPECT_TRUE(worth_splitting(wide, with_fit(0.01f), m, true));
    EXPECT_FALSE(worth_splitting(narrow, with_fit(0.01f), m, true));
}

TEST(Merging, OnlyCloseNeighboursWithAPoorFitAreTried) {
    LineMetrics m;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    struct Case {
        Box a, b;
        float fit_a = 0.0f, fit_b = 0.0f;
        bool expected = false;
    };
    const Case cases[] = {
        {{0, 0, 19, 9}, {0, 11, 19, 20}, 0.05f, 0.01f, true},    // a gap of one column
        {{0, 0, 19, 9}, {0, 8, 19, 20}, 0.05f, 0.05f, true},     // two columns shared
        {{0, 0, 19, 9}, {0, 11, 19, 20}, 0.01f, 0.01f, false},   // both fit well
        {{0, 0, 19, 9}, {0, 13, 19, 20}, 0.05f, 0.05f, false},   // three columns apart
        {{0, 0, 19, 11}, {0, 6, 19, 13}, 0.05f, 0.05f, false},   // mostly under its neighbour
        {{0, 0, 19, 19}, {0, 20, 19, 35}, 0.05f, 0.05f, false},  // wider than a letter
    };
    for (const Case& c : cases) {
        const PageChar a{c.a, {0}}, b{c.b, {1}};
        EXPECT_EQ(worth_merging(a, with_fit(c.fit_a), b, with_fit(c.fit_b), m), c.expected)
            << c.b.left;
    }
    const PageChar both = merged(PageChar{{0, 0, 19, 9}, {0}}, PageChar{{2, 11, 25, 20}, {3}});
    EXPECT_EQ(both.box.bottom, 25);
    EXPECT_EQ(both.box.right, 20);
    EXPECT_EQ(both.pieces, (std::vector<int32_t>{0, 3}));
    // The union must fit well and clearly better than the better piece.
    EXPECT_TRUE(merge_fits_better(with_fit(0.01f), with_fit(0.05f), with_fit(0.03f)));
    EXPECT_FALSE(merge_fits_better(with_fit(0.025f), with_fit(0.05f), with_fit(0.04f)));
    EXPECT_FALSE(merge_fits_better(with_fit(0.02f), with_fit(0.05f), with_fit(0.025f)));
    // With a learned ranking a union no better fitted than a piece is taken
    // when its reading is surer than either piece's by more than kMergeSurer.
    const auto sure = [](float energy, float p) {
        CharRecognition r = with_fit(energy);
        r.outcome.probabilities = {p};
        return r;
    };
    EXPECT_TRUE(merge_fits_better(sure(0.013f, 0.75f), sure(0.024f, 0.48f), sure(0.011f, 0.23f)));
    EXPECT_FALSE(merge_fits_better(sure(0.013f, 0.6f), sure(0.024f, 0.48f), sure(0.011f, 0.23f)));
    EXPECT_FALSE(merge_fits_better(sure(0.025f, 0.99f), sure(0.05f, 0.1f), sure(0.04f, 0.1f)));
}

}  // namespace
}  // namespace match
