// Words from the gaps of a line: the gaps between its characters fall into
// two groups, within words and between them, split where the two groups are
// best apart (Otsu's split over the line's gaps, cut at the geometric mean
// of the two groups' means), the cut kept within bounds
// set by the x-height so that a line of one word, or of evenly spaced
// words, is not split at random. Gaps far wider than a word space (a
// table's cells) part words and take no part in the split.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "page/layout/page_layout.h"

namespace match {

// The gap from which characters of the line are in different words, pixels.
double word_gap_threshold(std::vector<double> gaps, double x_height);

// Indices of the characters that start words: 0 first, ascending; chars
// are the boxes of a line's characters, left to right.
std::vector<size_t> word_starts(std::span<const Box> chars, double x_height);
std::vector<size_t> word_starts(const TextLine& line);

}  // namespace match
