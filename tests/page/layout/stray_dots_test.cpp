// Specks on a synthetic page: dirt round a line is dropped before the line
// is made and moves none of its metrics, while the dots and marks of text
// (full stops, commas, an i's dot, an accent, a colon, an ellipsis,
// leaders) are kept; a page thick with specks keeps its letter height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"

namespace match {
namespace {

using test::fill;

// Letters 12 wide, short ones 20 rows high and tall ones 30, 3 columns
// apart, a word space of 15 columns; 's' short, 't' tall.
void line_at(Bitmap& b, int32_t base, const std::string& text, int32_t left = 20) {
    for (char c : text) {
        if (c == ' ') {
            left += 12;
            continue;
        }
        const int32_t rows = c == 't' ? 30 : 20;
        fill(b, base - rows, left, rows, 12);
        left += 15;
    }
}

void speck(Bitmap& b, int32_t row, int32_t col) {
    fill(b, row, col, 3, 3);
}

const TextLine& only_line(const PageLayout& layout) {
    EXPECT_EQ(layout.blocks.size(), 1u);
    EXPECT_EQ(layout.blocks.at(0).lines.size(), 1u);
    return layout.blocks.at(0).lines.at(0);
}

std::vector<Box> char_boxes(const TextLine& line) {
    std::vector<Box> boxes;
    for (const PageChar& c : line.chars) boxes.push_back(c.box);
    return boxes;
}

void expect_same_line(const TextLine& got, const TextLine& clean) {
    const auto a = char_boxes(got), b = char_boxes(clean);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].top, b[i].top) << i;
        EXPECT_EQ(a[i].left, b[i].left) << i;
        EXPECT_EQ(a[i].bottom, b[i].bottom) << i;
        EXPECT_EQ(a[i].right, b[i].right) << i;
    }
    EXPECT_NEAR(got.metrics.baseline_at(100), clean.metrics.baseline_at(100), 1e-9);
    EXPECT_NEAR(got.metrics.x_height, clean.metrics.x_height, 1e-9);
    EXPECT_NEAR(got.metrics.cap_height, clean.metrics.cap_height, 1e-9);
    EXPECT_EQ(got.word_starts, clean.word_starts);
}

constexpr int32_t kBase = 100;  // the line's baseline row
const std::string kText = "tsst ssts tsts stst";

TEST(Specks, SpecksRoundALineLeaveTheCleanLine) {
    Bitmap clean(200, 400);
    line_at(clean, kBase, kText);
    const PageLayout want = find_layout(clean);
    struct Case {
        const char* what;
        int32_t top, left, rows = 3, cols = 3;
    };
    // The letters' columns: t 20..31, s 35..46, s 50..61, t 65..76, a word
    // space, s 92..103 and on; the last letter ends at 292. The tall ones'
    // tops are at row 70, the short ones' at 80, every bottom at 99.
    const Case cases[] = {
        {"over a tall letter, further than a dot", 52, 24},
        {"over a short letter, further than a dot", 62, 40},
        {"high in a word space", 75, 81},
        {"low in a word space, above the baseline", 88, 156},
        {"before the first letter, at mid-height", 86, 14},
        {"under a letter, where a comma's tail would be", 103, 25},
        {"under a letter, shaped as a comma", 103, 24, 6, 3},
        {"far above the line", 20, 200},
        {"far below the line", 170, 120},
        {"in the margin beside the line", 85, 380},
    };
    Bitmap all = clean;
    for (const Case& c : cases) {
        Bitmap page = clean;
        fill(page, c.top, c.left, c.rows, c.cols);
        fill(all, c.top, c.left, c.rows, c.cols);
        SCOPED_TRACE(c.what);
        expect_same_line(only_line(find_layout(page)), only_line(want));
    }
    SCOPED_TRACE("all of them");
    expect_same_line(only_line(find_layout(all)), only_line(want));
}

// The pieces of the page's lines, kept and stacked as text is.
size_t kept_pieces(const PageLayout& layout) {
    size_t n = 0;
    for (const TextBlock& b : layout.blocks)
        for (const TextLine& l : b.lines)
            for (const PageChar& c : l.chars) n += c.pieces.size();
    return n;
}

TEST(Specks, TheDotsAndMarksOfTextAreKept) {
    struct Mark {
        int32_t top, left, rows, cols;
    };
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        bool in_line = true;  // given to the line (as against beyond its reach)
    };
    // The columns as above: t 20..31, s 35..46, t 65..76 then a word space;
    // the last letter ends at 292; every bottom at row 99.
    const Case cases[] = {
        {"a full stop after the line", {{95, 296, 5, 5}}},
        {"a full stop in a word space", {{95, 79, 5, 5}}},
        {"a comma after the line, taller than wide", {{97, 296, 7, 4}}},
        {"an i's dot over a short letter", {{73, 38, 5, 5}}},
        {"an accent over a short letter", {{74, 36, 4, 7}}},
        {"an accent over a tall letter", {{63, 22, 4, 7}}},
        {"a colon after the line", {{95, 296, 5, 5}, {83, 296, 5, 5}}},
        {"an ellipsis", {{95, 296, 5, 5}, {95, 305, 5, 5}, {95, 314, 5, 5}}},
        {"leaders, far from any letter",
         {{95, 340, 4, 4}, {95, 352, 4, 4}, {95, 364, 4, 4}, {95, 376, 4, 4}},
         false},
    };
    Bitmap clean(200, 400);
    line_at(clean, kBase, kText);
    const size_t letters = kept_pieces(find_layout(clean));
    for (const Case& c : cases) {
        Bitmap page = clean;
        for (const Mark& m : c.marks) fill(page, m.top, m.left, m.rows, m.cols);
        const PageLayout layout = find_layout(page);
        EXPECT_EQ(layout.pieces.kept.size(), letters + c.marks.size()) << c.what;
        if (c.in_line) {
            EXPECT_EQ(kept_pieces(layout), letters + c.marks.size()) << c.what;
        }
    }
}

// A speck over a letter, further than a dot sits, was stacked into the
// letter and raised the line's cap height by the gap.
TEST(Specks, ASpeckOverALetterMovesNoneOfTheLinesMetrics) {
    Bitmap clean(200, 400);
    line_at(clean, kBase, kText);
    const TextLine want = only_line(find_layout(clean));
    for (int32_t gap : {12, 16, 25}) {
        Bitmap page = clean;
        speck(page, 70 - gap - 3, 25);  // over the first letter, a tall one
        const TextLine got = only_line(find_layout(page));
        SCOPED_TRACE(gap);
        expect_same_line(got, want);
        EXPECT_EQ(got.chars.at(0).pieces.size(), 1u);
    }
}

// The letter-sized characters of a line.
size_t letters_of(const TextLine& line) {
    size_t n = 0;
    for (const PageChar& c : line.chars) n += c.box.rows() >= 20 ? 1 : 0;
    return n;
}

// Specks twice as many as the page's letters (none touching a letter)
// lower neither the letter height nor the lines' baselines, and none is
// taken for a letter or a line of its own.
TEST(Specks, APageThickWithSpecksKeepsItsLetterHeight) {
    const std::vector<int32_t> bases = {60, 120, 180, 240, 300, 360};
    Bitmap clean(400, 400);
    for (int32_t base : bases) line_at(clean, base, kText);
    const PageLayout want = find_layout(clean);
    Bitmap page = clean;
    uint32_t seed = 12345;
    const auto next = [&seed](int32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 8) % uint32_t(below));
    };
    const auto clear = [&](int32_t r, int32_t c) {
        for (int32_t y = r - 1; y <= r + 3; ++y)
            for (int32_t x = c - 1; x <= c + 3; ++x)
                if (page.ink_at(y, x)) return false;
        return true;
    };
    for (int placed = 0; placed < 200;) {
        const int32_t r = 1 + next(395), c = 1 + next(395);
        if (!clear(r, c)) continue;
        fill(page, r, c, 3, 3);
        ++placed;
    }
    const PageLayout got = find_layout(page);
    EXPECT_EQ(got.pieces.typical_height, want.pieces.typical_height);
    ASSERT_EQ(want.blocks.size(), 1u);
    ASSERT_EQ(got.blocks.size(), 1u);
    const auto& lines = got.blocks[0].lines;
    ASSERT_EQ(lines.size(), bases.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineMetrics &m = lines[i].metrics, &w = want.blocks[0].lines[i].metrics;
        EXPECT_NEAR(m.baseline_at(100), w.baseline_at(100), 0.6) << i;
        EXPECT_EQ(letters_of(lines[i]), letters_of(want.blocks[0].lines[i])) << i;
    }
}

}  // namespace
}  // namespace match
