// Cutting an image of text into characters: pieces that share columns
// (dots over stems) make one character, small pieces go to the nearest line,
// specks are dropped, and the characters come in reading order. With
// FreeType, the same on a line of text laid out from a real font.
#include "frames/segmentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "common/text_layout.h"

namespace match {
namespace {

using test::fill;

// Two lines; line 0: a bar, an "i" (dot over stem), a tall bar; line 1:
// two blocks and a period. A one-pixel speck sits between the lines.
Bitmap two_lines() {
    Bitmap b(120, 100);
    fill(b, 10, 5, 30, 8);    // bar
    fill(b, 10, 25, 5, 6);    // dot of i
    fill(b, 20, 25, 20, 6);   // stem of i
    fill(b, 2, 45, 38, 8);    // tall bar (ascender)
    fill(b, 70, 10, 30, 12);  // block
    fill(b, 70, 40, 30, 12);  // block
    fill(b, 94, 60, 6, 6);    // period on the baseline
    b.set(55, 80);            // speck
    return b;
}

TEST(Segmentation, JoinsPiecesAndReadsLineByLine) {
    const auto chars = segment_characters(two_lines());
    ASSERT_EQ(chars.size(), 6u);
    const std::vector<int32_t> lefts = {5, 25, 45, 10, 40, 60};
    const std::vector<int32_t> lines = {0, 0, 0, 1, 1, 1};
    for (size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].box.left, lefts[i]) << i;
        EXPECT_EQ(chars[i].line, lines[i]) << i;
    }
    EXPECT_EQ(chars[1].box.top, 10);  // the dot belongs to the i
    EXPECT_EQ(chars[1].box.bottom, 39);
    EXPECT_EQ(ink_count(chars[1].glyph), 5 * 6 + 20 * 6);
}

TEST(Segmentation, AGlyphHoldsOnlyItsOwnPixels) {
    Bitmap b(40, 60);  // an L whose box holds part of its neighbour, a bar
    fill(b, 5, 5, 30, 5);
    fill(b, 30, 5, 5, 25);
    fill(b, 5, 27, 21, 10);
    const auto chars = segment_characters(b, SegmentOptions{0});
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(ink_count(chars[0].glyph), 30 * 5 + 5 * 20);
    EXPECT_EQ(ink_count(chars[1].glyph), 21 * 10);
}

TEST(Segmentation, SpecksFollowTheMinimumArea) {
    Bitmap b(30, 60);
    fill(b, 5, 5, 20, 6);
    fill(b, 5, 30, 2, 2);  // 4 pixels
    EXPECT_EQ(segment_characters(b, SegmentOptions{5}).size(), 1u);
    EXPECT_EQ(segment_characters(b, SegmentOptions{4}).size(), 2u);
    EXPECT_TRUE(segment_characters(Bitmap(10, 10)).empty());
}

TEST(Segmentation, RefusesNoiseOfMorePiecesThanTheLimit) {
    auto dots = [](int32_t n) {
        Bitmap b(4 * (n / 100 + 1), 400);
        for (int32_t k = 0; k < n; ++k) fill(b, 4 * (k / 100) + 1, 4 * (k % 100) + 1, 2, 2);
        return b;
    };
    EXPECT_EQ(segment_characters(dots(int32_t(kMaxPieces))).size(), kMaxPieces);
    EXPECT_THROW(segment_characters(dots(int32_t(kMaxPieces) + 1)), std::invalid_argument);
}

TEST(Segmentation, ALineOfRenderedTextComesOutCharacterByCharacter) {
    if (!std::filesystem::exists(test::kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans not installed";
    const FontFace font(test::kDejaVuSans);
    for (const std::string text : {"Hij quick 0Oq", "fig jiji\nlg 1lI %;", "ij:j"}) {
        SCOPED_TRACE(text);
        const test::LaidOut l = test::lay_out(font, text, 40.0);
        const auto chars = segment_characters(l.page);
        ASSERT_EQ(chars.size(), l.boxes.size());
        for (size_t i = 0; i < chars.size(); ++i) {
            EXPECT_EQ(chars[i].box.left, l.boxes[i].left) << "character " << i;
            EXPECT_EQ(chars[i].box.right, l.boxes[i].right) << "character " << i;
            EXPECT_EQ(chars[i].box.top, l.boxes[i].top) << "character " << i;
            EXPECT_EQ(chars[i].box.bottom, l.boxes[i].bottom) << "character " << i;
        }
    }
}

}  // namespace
}  // namespace match
