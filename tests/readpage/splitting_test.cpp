// Touching characters: where they are cut, and which characters are worth
// trying to cut (poorly fitted and wide for their line).
#include <gtest/gtest.h>

#include "char_splitting.h"
#include "tools/raster_fixtures.h"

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
    EXPECT_LE(cuts.size(), kMaxCuts);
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

TEST(Splitting, OnlyPoorFitsOfWideCharactersAreTried) {
    LineMetrics m;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    const auto with_fit = [](float energy) {
        Recognised r;
        r.fitted = true;
        r.order = {0};
        r.outcome.templates.resize(1);
        r.outcome.templates[0].energy[0] = energy;
        return r;
    };
    const PageChar wide{Box{0, 0, 19, 29}, {0}}, narrow{Box{0, 0, 19, 12}, {0}};
    EXPECT_TRUE(worth_splitting(wide, with_fit(0.05f), m));
    EXPECT_FALSE(worth_splitting(wide, with_fit(0.01f), m));    // fits well
    EXPECT_FALSE(worth_splitting(narrow, with_fit(0.05f), m));  // one letter's width
    EXPECT_TRUE(worth_splitting(wide, Recognised{}, m));        // nothing fitted at all
}

}  // namespace
}  // namespace match
