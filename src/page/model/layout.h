// The records of a page's layout, read by every stage after it: the pieces
// of ink that may be text, the characters made of them (a letter and its
// dot, the two dots of a colon are one character), and the blocks of lines,
// each line with its metrics (baseline, x-height, cap height) and where its
// words start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/connected_components.h"
#include "image/raster.h"

namespace match {

struct PagePieces {
    ComponentMap map;
    std::vector<int32_t> kept;   // indices into map.components, in raster order
    int32_t typical_height = 0;  // of the letter-sized pieces; 0 without any
};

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

}  // namespace match
