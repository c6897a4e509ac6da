// Segmentation of an image of text into characters: connected components,
// less specks; the lines found from the tall components (at least 40% of
// the upper quartile of the heights); small
// pieces (dots of i and j, accents) given to the nearest line; pieces that
// overlap in columns joined into one character; characters in reading order
// (lines top to bottom, left to right within a line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/raster.h"

namespace match {

// Pieces of ink an image may hold after specks are dropped; more is noise
// rather than text, and would only make the cut slow.
inline constexpr size_t kMaxPieces = 20000;

struct SegmentOptions {
    int64_t min_area = -1;  // smaller components are specks; -1: 2% of the median area, at least 2
};

struct SegmentedCharacter {
    Box box;           // in the page
    int32_t line = 0;  // from 0, top to bottom
    Bitmap glyph;      // the character's own pixels within box
};

// Throws std::invalid_argument when more than kMaxPieces pieces remain.
std::vector<SegmentedCharacter> segment_characters(const Bitmap& page,
                                                   const SegmentOptions& options = {});

}  // namespace match
