// The reading order of synthetic pages as a person reads them: two columns
// column by column whatever stands beside or across them (a running head
// and its page number, a paragraph across the page, a table in one column,
// a letter reaching into the gutter), a running head and a page number as
// blocks of their own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "page/layout/page_drawing.h"
#include "page/layout/page_layout.h"

namespace match {
namespace {

using test::column_of;
using test::fill;
using test::line_of;

const std::vector<std::string> kWords = {"tssts", "sstst", "tssst", "ststs", "sttss"};

// Where each block stands: 'L' in the left column (its right before
// column 460), 'R' in the right one (from column 490), 'W' across both.
std::string sides(const PageLayout& layout) {
    std::string out;
    for (const TextBlock& b : layout.blocks)
        out += b.box.right < 460 ? 'L' : b.box.left >= 490 ? 'R' : 'W';
    return out;
}

// Each block's box and lines, for a failure's message.
std::string described(const PageLayout& layout) {
    std::ostringstream out;
    for (const TextBlock& b : layout.blocks)
        out << "[" << b.box.top << "," << b.box.left << " - " << b.box.bottom << ","
            << b.box.right << ": " << b.lines.size() << " lines] ";
    return out.str();
}

size_t lines_in(const PageLayout& layout) {
    size_t n = 0;
    for (const TextBlock& b : layout.blocks) n += b.lines.size();
    return n;
}

TEST(ReadingOrder, ARunningHeadAndItsPageNumberAreBlocksOfTheirOwnReadFirst) {
    // A running head at the left, its page number at the right, over two
    // columns; the head's strip would part ink on both sides of the gutter.
    Bitmap page(520, 960);
    line_of(page, 40, {"tssts", "sstst"}, 10);
    line_of(page, 40, {"ts"}, 900);
    column_of(page, 120, 8, 10);
    column_of(page, 120, 8, 520);
    const PageLayout layout = find_layout(page);
    ASSERT_EQ(layout.blocks.size(), 4u) << described(layout);
    EXPECT_EQ(sides(layout), "LRLR") << described(layout);
    EXPECT_EQ(layout.blocks[0].lines.at(0).chars.size(), 10u);  // the head
    EXPECT_EQ(layout.blocks[1].lines.at(0).chars.size(), 2u);   // its number
    EXPECT_EQ(layout.blocks[2].lines.size(), 8u);
    EXPECT_EQ(layout.blocks[3].lines.size(), 8u);
}

TEST(ReadingOrder, APageNumberAtTheFootIsReadLast) {
    Bitmap page(520, 960);
    column_of(page, 40, 8, 10);
    column_of(page, 40, 8, 520);
    line_of(page, 400, {"ts"}, 10);
    const PageLayout layout = find_layout(page);
    EXPECT_EQ(sides(layout), "LRL") << described(layout);
    ASSERT_EQ(layout.blocks.size(), 3u);
    EXPECT_GT(layout.blocks[2].box.top, 350);
}

TEST(ReadingOrder, AParagraphAcrossThePageEndingShortStaysOutOfTheColumnBelow) {
    // Two lines across the page and a short last line, then two columns at
    // the same spacing, the left one in two paragraphs.
    Bitmap page(600, 960);
    for (int32_t i = 0; i < 2; ++i)
        line_of(page, 40 + 40 * i,
                {"tssts", "sstst", "tssst", "ststs", "sttss", "tssts", "sstst", "tssst", "ststs",
                 "sttss"});
    line_of(page, 120, {"tssts"}, 10);
    column_of(page, 160, 4, 10);
    column_of(page, 380, 4, 10);
    column_of(page, 160, 10, 520);
    const PageLayout layout = find_layout(page);
    EXPECT_EQ(sides(layout), "WLLR") << described(layout);
    ASSERT_EQ(layout.blocks.size(), 4u);
    EXPECT_EQ(layout.blocks[0].lines.size(), 3u);
    EXPECT_EQ(lines_in(layout), 21u);
}

TEST(ReadingOrder, ColumnsBesideATableAreReadOneAfterTheOther) {
    // The right column: a paragraph, a table of short cells far apart, a
    // paragraph, its lines with a tall letter a word (so that a strip
    // through their ascenders holds letters far apart); most of the strips
    // beside the gutter hold little of a column's width.
    Bitmap page(640, 960);
    column_of(page, 40, 14, 10);
    const auto paragraph = [&](int32_t base) {
        for (int32_t i = 0; i < 2; ++i)
            line_of(page, base + 40 * i, {"tssss", "sstss", "sssst", "sssss", "sstss"}, 520);
    };
    paragraph(40);
    for (int32_t r = 0; r < 9; ++r) {
        line_of(page, 120 + 40 * r, {"ts"}, 540);
        line_of(page, 120 + 40 * r, {"t"}, 700);
        line_of(page, 120 + 40 * r, {"ss"}, 880);
    }
    paragraph(480);
    const PageLayout layout = find_layout(page);
    ASSERT_GE(layout.blocks.size(), 2u) << described(layout);
    EXPECT_LT(layout.blocks[0].box.right, 460) << described(layout);
    EXPECT_EQ(layout.blocks[0].lines.size(), 14u) << described(layout);
    for (size_t i = 1; i < layout.blocks.size(); ++i)
        EXPECT_GE(layout.blocks[i].box.left, 490) << described(layout);
    EXPECT_EQ(lines_in(layout), 27u) << described(layout);
}

TEST(ReadingOrder, ALetterReachingIntoTheGutterEndsNoColumn) {
    // A gutter 72 columns wide (nearer than the gap that parts lines of one
    // row); a hyphen at the end of the left column's seventh line reaches a
    // few columns into it.
    Bitmap page(520, 960);
    column_of(page, 40, 10, 10);
    column_of(page, 40, 10, 505);
    fill(page, 40 + 40 * 6 - 12, 434, 4, 10);
    const PageLayout layout = find_layout(page);
    EXPECT_EQ(sides(layout), "LR") << described(layout);
    ASSERT_EQ(layout.blocks.size(), 2u);
    EXPECT_EQ(layout.blocks[0].lines.size(), 10u);
    EXPECT_EQ(layout.blocks[1].lines.size(), 10u);
}

}  // namespace
}  // namespace match
