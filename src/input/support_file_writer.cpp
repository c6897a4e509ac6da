/*
 * Checks a whole record first and only then appends its words, so a record refused for its size or
 * a coordinate leaves the caller's bytes untouched. Records follow one another in call order.
 */
#include "input/support_file_writer.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "state/capacities.h"

namespace match {
namespace {

// Low byte first, negatives in two's complement: -2 becomes 0xFFFE and is stored as FE FF. The
// value must already fit 16 bits, as the cast would drop higher bits without notice.
void append_word(std::vector<uint8_t>& file, int32_t value) {
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
    file.push_back(static_cast<uint8_t>(word & 0xFFu));
    file.push_back(static_cast<uint8_t>(word >> 8));
}

void check_coordinate(int32_t value, size_t point, const char* axis) {
    constexpr int32_t lo = std::numeric_limits<int16_t>::min();
    constexpr int32_t hi = std::numeric_limits<int16_t>::max();
    if (value < lo || value > hi) {
        throw std::invalid_argument("support point " + std::to_string(point) + " has " + axis +
                                    " " + std::to_string(value) + ", outside " +
                                    std::to_string(lo) + ".." + std::to_string(hi));
    }
}

}  // namespace

void append_support_record(std::vector<uint8_t>& file, std::span<const GridPoint> points) {
    if (points.size() > static_cast<size_t>(kMaxSupport)) {
        throw std::invalid_argument("template of " + std::to_string(points.size()) +
                                    " support points, more than the limit of " +
                                    std::to_string(kMaxSupport));
    }
    // All points are checked before the count is written; a throw halfway would otherwise leave a
    // count without its points.
    for (size_t i = 0; i < points.size(); ++i) {
        check_coordinate(points[i].row, i, "row");
        check_coordinate(points[i].column, i, "column");
    }
    append_word(file, static_cast<int32_t>(points.size()));
    for (const GridPoint& p : points) {
        append_word(file, p.row);
        append_word(file, p.column);
    }
}

}  // namespace match
