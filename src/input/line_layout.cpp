/*
 * Converts a line layout between text and frame counts. Each line must be one complete decimal
 * number within range, and the first bad one ends the parse with an exception.
 */
#include "input/line_layout.h"

#include <charconv>
#include <stdexcept>

#include "input/text_file.h"

namespace match {
namespace {

// Beyond any frames file the programs can read.
constexpr int64_t kMaxCount = int64_t{1} << 48;

int64_t line_count(std::string_view body) {
    int64_t value = 0;
    const auto [end, err] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The end test refuses trailing characters, as in "12 " or "3x", and err catches overflow.
    // "-3" does parse, and falls to the lower bound.
    if (body.empty() || err != std::errc{} || end != body.data() + body.size() || value < 1 ||
        value > kMaxCount)
        throw std::invalid_argument("'" + std::string(body.substr(0, 20)) +
                                    "' is not a number of frames from 1 up");
    return value;
}

}  // namespace

std::string line_layout_path(const std::string& frames_path) {
    return frames_path + ".lines";
}

std::string line_layout_text(std::span<const int64_t> frames_per_line) {
    std::string out;
    for (const int64_t n : frames_per_line) out += std::to_string(n) + "\n";
    return out;
}

std::vector<int64_t> parse_line_layout(std::string_view text) {
    std::vector<int64_t> out;
    for_each_numbered_line(text, "no lines",
                           [&](std::string_view line) { out.push_back(line_count(line)); });
    return out;
}

std::optional<std::vector<int64_t>> read_line_layout(const std::string& path) {
    return read_parsed_if_present(path, parse_line_layout);
}

}  // namespace match
