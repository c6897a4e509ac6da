// Writing support files: template records of little-endian 16-bit words, a
// count N followed by N (row, column) points in glyph-grid units, back to back
// with no header, the layout read_support_records reads. Owns the checks that
// keep a written record loadable: at most kMaxSupport points, coordinates in
// the signed 16-bit range.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace match {

struct GridPoint {
    int32_t row = 0;     // pos_x
    int32_t column = 0;  // pos_y
};

// Appends one record to the bytes of a support file. Throws
// std::invalid_argument, naming the value and the limit, when the record
// has more than kMaxSupport points or a coordinate does not fit 16 bits.
void append_support_record(std::vector<uint8_t>& file, std::span<const GridPoint> points);

}  // namespace match
