// Letters joined at their feet under an i's dot are cut round the stem
// under the dot, and the dot joins that stem: synthetic lines of block
// letters (x-height 20, cap height 30, stems 4 wide) on a baseline at row
// 60, with a few plain letters for the line's heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "page/layout/char_geometry.h"
#include "page/layout/page_layout.h"

namespace match {
namespace {

using test::fill;

constexpr int32_t kBase = 60;

// A run of stems joined by a foot along the baseline: 'l' a tall stem,
// 'i' a short one with a dot 4 rows above it, 's' a short one without,
// 'n' a short one with an arch to the next stem (the next must be 's');
// ' ' leaves a gap under a mark above the foot.
void joined(Bitmap& b, int32_t left, const std::string& stems) {
    int32_t c = left;
    for (char s : stems) {
        if (s == ' ') {
            fill(b, kBase - 26, c + 1, 4, 3);  // a mark with no stem under it
            c += 6;
            continue;
        }
        const int32_t rows = s == 'l' ? 30 : 20;
        fill(b, kBase - rows, c, rows, 4);
        if (s == 'i') fill(b, kBase - 28, c, 4, 4);
        if (s == 'n') fill(b, kBase - 20, c, 3, 12);
        c += 12;
    }
    fill(b, kBase - 3, left, 3, c - 8 - left);  // the feet, touching
}

TEST(DottedJoins, TheJoinIsCutRoundTheDottedStem) {
    struct Case {
        std::string stems;
        size_t chars;   // characters the run becomes
        size_t dotted;  // which of them holds the dot (== chars: none)
    };
    const Case cases[] = {
        {"li", 2, 1},  {"il", 2, 0}, {"lil", 3, 1},
        {"ins", 2, 0}, {"ll", 1, 1},  // no dot: left whole
        {"l l", 2, 2},                // a mark over the gap: no stem under it, left whole
    };
    for (const Case& c : cases) {
        Bitmap page(100, 400);
        for (int32_t k = 0; k < 4; ++k)
            fill(page, kBase - (k % 2 ? 30 : 20), 10 + 16 * k, k % 2 ? 30 : 20, 12);
        joined(page, 100, c.stems);
        const PageLayout layout = find_layout(page);
        ASSERT_EQ(layout.blocks.size(), 1u) << c.stems;
        const TextLine& line = layout.blocks[0].lines.at(0);
        ASSERT_EQ(line.chars.size(), 4 + c.chars) << c.stems;
        for (size_t k = 0; k < c.chars; ++k) {
            const PageChar& ch = line.chars[4 + k];
            const bool dotted = place_of(layout.pieces, ch, line.metrics).dot_above;
            EXPECT_EQ(dotted, k == c.dotted) << c.stems << " character " << k;
            EXPECT_LE(ch.box.cols(), k == c.dotted ? 12 : 40) << c.stems << " character " << k;
        }
    }
}

}  // namespace
}  // namespace match
