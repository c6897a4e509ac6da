// The layout of synthetic pages: lines with their baseline, x-height and cap
// height, words from the gaps, pieces joined into characters, blocks in
// reading order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "page/layout/line_metrics.h"
#include "page/layout/page_drawing.h"
#include "page/layout/page_layout.h"
#include "page/layout/word_gaps.h"

namespace match {
namespace {

using test::column_of;
using test::fill;
using test::letter;
using test::line_of;

TEST(PageLayout, FindsLinesWithTheirBaselineAndHeights) {
    Bitmap page(200, 400);
    line_of(page, 60, {"tsst", "ssts"});
    line_of(page, 120, {"tss", "sst", "t"});
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 1u);
    const auto& lines = layout.blocks[0].lines;
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const LineMetrics& m = lines[i].metrics;
        EXPECT_NEAR(m.baseline_at(100), i == 0 ? 60.0 : 120.0, 0.6);
        EXPECT_NEAR(m.x_height, 20.0, 0.6);
        EXPECT_NEAR(m.cap_height, 30.0, 0.6);
    }
    EXPECT_EQ(lines[0].chars.size(), 8u);
    EXPECT_EQ(lines[1].chars.size(), 7u);
}

TEST(LineMetrics, ALetterRunIntoTheLineBelowStretchesNeitherHeight) {
    // Short letters 20 rows high and tall ones 30 on a baseline at row 60
    // (Box: top, left, bottom, right), and an ascender that the tail of a p
    // of the line above runs into: one piece 60 rows high.
    std::vector<PageChar> chars;
    for (int32_t i = 0; i < 12; ++i) {
        const int32_t rows = i % 3 == 0 ? 30 : 20, left = 10 + 15 * i;
        chars.push_back({Box{60 - rows, left, 59, left + 11}, {i}});
    }
    const std::vector<PageChar> clean = chars;
    chars.push_back({Box{0, 190, 59, 201}, {12}});
    for (const auto& line : {clean, chars}) {
        const LineMetrics m = fit_line_metrics(line, 9.0).metrics;
        EXPECT_NEAR(m.baseline_at(100), 60.0, 0.6) << line.size();
        EXPECT_NEAR(m.x_height, 20.0, 0.6) << line.size();
        EXPECT_NEAR(m.cap_height, 30.0, 0.6) << line.size();
    }
}

TEST(PageLayout, WordsStartAfterTheWideGaps) {
    Bitmap page(100, 400);
    line_of(page, 60, {"tsst", "ss", "tst"});
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 1u);
    ASSERT_EQ(layout.blocks[0].lines.size(), 1u);
    EXPECT_EQ(layout.blocks[0].lines[0].word_starts, (std::vector<size_t>{0, 4, 6}));
}

TEST(WordGaps, TheCutFallsBetweenLetterAndWordGaps) {
    struct Case {
        std::vector<double> gaps;
        double x_height, low, high;  // the cut lies in [low, high)
    };
    const Case cases[] = {
        {{2, 3, 2, 12, 3, 2, 11}, 20, 3.01, 11.0},   // two clear groups
        {{2, 3, 2, 3}, 20, 5.6, 15.0},               // one word: a cut above every gap
        {{}, 20, 5.6, 15.0},                         // one letter
        {{1, 1, 1, 40, 1}, 20, 5.6, 15.01},          // a column-wide gap: the cut stays bounded
        {{2, 3, 8, 2, 3, 9, 2, 60}, 20, 3.01, 8.0},  // a table's cell gap takes no part
    };
    for (const Case& c : cases) {
        const double cut = word_gap_threshold(c.gaps, c.x_height);
        EXPECT_GE(cut, c.low);
        EXPECT_LT(cut, c.high);
    }
}

TEST(PageLayout, StackedPiecesMakeOneCharacterAndNeighboursDoNot) {
    Bitmap page(100, 300);
    line_of(page, 60, {"ts"}, 10);
    fill(page, 30, 60, 5, 6);   // dot of an i, 5 rows above its stem
    fill(page, 40, 60, 20, 6);  // its stem
    fill(page, 43, 80, 5, 5);   // colon: upper dot
    fill(page, 55, 80, 5, 5);   //        lower dot
    fill(page, 55, 88, 5, 5);   // a full stop beside it, not above it
    letter(page, 60, 100, true);
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 1u);
    const auto& chars = layout.blocks[0].lines.at(0).chars;
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[2].pieces.size(), 2u);  // i
    EXPECT_EQ(chars[3].pieces.size(), 2u);  // :
    EXPECT_EQ(chars[4].pieces.size(), 1u);  // .
}

TEST(PageLayout, SpecksAndRulesAreLeftOut) {
    Bitmap page(200, 400);
    line_of(page, 60, {"tsst", "ssts"});
    fill(page, 100, 5, 2, 390);  // a rule across the page
    page.set(150, 200);          // a speck
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 1u);
    ASSERT_EQ(layout.blocks[0].lines.size(), 1u);
    EXPECT_EQ(layout.blocks[0].lines[0].chars.size(), 8u);
}

TEST(PageLayout, ColumnsAreReadOneAfterTheOther) {
    // Left column: four lines and, after a wide gap, a fifth; right
    // column: four lines.
    Bitmap page(300, 960);
    column_of(page, 50, 4, 10);
    column_of(page, 50, 4, 499);
    column_of(page, 250, 1, 10);
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 3u);
    EXPECT_LT(layout.blocks[0].box.right, 440);
    EXPECT_LT(layout.blocks[0].box.bottom, 200);
    EXPECT_LT(layout.blocks[1].box.right, 440);
    EXPECT_GT(layout.blocks[1].box.top, 200);
    EXPECT_GT(layout.blocks[2].box.left, 490);
    EXPECT_EQ(layout.blocks[2].lines.size(), 4u);
}

TEST(PageLayout, ColumnsWithANarrowGapAreReadOneAfterTheOther) {
    // A heading across the page, two columns 66 columns apart (nearer than
    // the gap that parts lines of one row), a footnote across the page.
    Bitmap page(520, 960);
    line_of(
        page, 40,
        {"tssts", "sstst", "tssst", "ststs", "sttss", "tssts", "sstst", "tssst", "ststs", "sttss"});
    column_of(page, 100, 8, 10);
    column_of(page, 100, 8, 499);
    line_of(
        page, 460,
        {"tssts", "sstst", "tssst", "ststs", "sttss", "tssts", "sstst", "tssst", "ststs", "sttss"});
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 4u);
    const auto& b = layout.blocks;
    EXPECT_LT(b[0].box.bottom, 50);  // the heading
    EXPECT_EQ(b[1].lines.size(), 8u);
    EXPECT_LT(b[1].box.right, 440);  // the left column
    EXPECT_EQ(b[2].lines.size(), 8u);
    EXPECT_GT(b[2].box.left, 490);  // the right column
    EXPECT_GT(b[3].box.top, 420);   // the footnote
    for (size_t i : {1u, 2u})
        for (const TextLine& l : b[i].lines) EXPECT_EQ(l.word_starts.size(), 5u);
}

TEST(PageLayout, ATablesCellsMakeOneLineARow) {
    // Four rows of three cells, each cell a word, the cells further apart
    // than the gap that parts lines of one row.
    Bitmap page(220, 500);
    for (int32_t r = 0; r < 4; ++r) {
        line_of(page, 40 + 40 * r, {"tsst"}, 10);
        line_of(page, 40 + 40 * r, {"ts"}, 200);
        line_of(page, 40 + 40 * r, {"tt"}, 330);
    }
    const PageLayout layout = find_layout(page);
    std::vector<const TextLine*> lines;
    for (const TextBlock& b : layout.blocks)
        for (const TextLine& l : b.lines) lines.push_back(&l);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(lines[r]->chars.size(), 8u);
        EXPECT_EQ(lines[r]->word_starts, (std::vector<size_t>{0, 4, 6}));
        EXPECT_NEAR(lines[r]->box.bottom, 39 + 40 * int32_t(r), 1);
    }
}

TEST(PageLayout, SpacesThatLineUpInAColumnPartNoColumns) {
    // Eight lines whose second word starts at the same column: a river of
    // paper 45 columns wide between the first and second words.
    Bitmap page(380, 700);
    for (int32_t i = 0; i < 8; ++i) {
        line_of(page, 40 + 40 * i, {"tssts"}, 10);
        line_of(page, 40 + 40 * i, {"sstst", "tssst", "ststs"}, 130);
    }
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 1u);
    ASSERT_EQ(layout.blocks[0].lines.size(), 8u);
    for (const TextLine& l : layout.blocks[0].lines) EXPECT_EQ(l.chars.size(), 20u);
}

}  // namespace
}  // namespace match
