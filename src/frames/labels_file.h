// The labels file beside a frames file: one line per frame, holding the
// frame's character in UTF-8 ('?' when it is not known), lines ended by a
// line feed.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace match {

inline constexpr char32_t kUnknownLabel = U'?';

std::string labels_text(std::span<const char32_t> labels);

// Throws std::invalid_argument naming the line that does not hold exactly
// one character.
std::vector<char32_t> parse_labels(std::string_view text);

// Throws std::runtime_error naming the path when it cannot be read or parsed.
std::vector<char32_t> read_labels_file(const std::string& path);

}  // namespace match
