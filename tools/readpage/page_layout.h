// The layout of a page of text: blocks in reading order, each of lines top
// to bottom, each line of characters left to right with the line's metrics
// (baseline, x-height, cap height) and where its words start. A character is
// one or more pieces of ink (a letter and its dot, the two dots of a colon).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "page_pieces.h"
#include "raster.h"

namespace match {

struct PageChar {
    Box box;                      // in the page
    std::vector<int32_t> pieces;  // component indices of the page's map
};

// Heights are in pixels above the baseline; the baseline is a straight line
// across the page's columns (a page that is still a little skewed has a
// sloping one).
struct LineMetrics {
    double base0 = 0.0, slope = 0.0;  // baseline row at column 0, and rows per column
    double x_height = 0.0, cap_height = 0.0;

    double baseline_at(double col) const { return base0 + slope * col; }
};

struct TextLine {
    Box box;
    std::vector<PageChar> chars;  // left to right
    LineMetrics metrics;
    std::vector<size_t> word_starts;  // index of each word's first character, ascending
};

struct TextBlock {
    Box box;
    std::vector<TextLine> lines;  // top to bottom
};

struct PageLayout {
    PagePieces pieces;
    std::vector<TextBlock> blocks;  // in reading order
};

PageLayout find_layout(const Bitmap& ink);

// The pixels of one character, cropped to its box.
Bitmap char_glyph(const PagePieces& pieces, const PageChar& ch);

}  // namespace match
