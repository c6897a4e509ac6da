// Builders for the programs' input files in end-to-end tests: support
// records as little-endian words and 1-bit packed frames; and the streams
// the readers are tested on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/support_file.h"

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

struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

// A read stream holding the given bytes.
Stream stream_of(const std::vector<uint8_t>& bytes);

// The first `records` template records of a support file, read by the
// programs' reader; none when the file cannot be opened.
std::vector<TemplateRecord> read_support_file(const std::string& path, int records);

}  // namespace match::testing
