// Builders for the programs' input files in end-to-end tests: support
// records as little-endian words and 1-bit packed frames.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace match::testing {

using Points = std::vector<std::pair<int, int>>;

// A record: the count word, then the points' (row, column) words.
std::string support_record(const Points& points);
// A count word alone (a record whose points may be missing).
std::string word(int value);

// A packed frame of w x h pixels with the given ink pixels (row, column).
std::string packed_frame(int w, int h, const Points& ink);
// A filled rectangle of ink.
Points block(int row, int col, int rows, int cols);

}  // namespace match::testing
