// The line layout of a frames file cut from pages of text: the file
// FRAMES.lines beside the frames file FRAMES holds one line per line of
// text, in reading order, giving the number of frames that line holds (a
// whole number of at least 1, in decimal); the counts add up to the frames
// of the file. mkframes --segment writes it; the programs' --text uses it to
// end their lines where the page's lines end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace match {

// FRAMES.lines for the frames file FRAMES.
std::string line_layout_path(const std::string& frames_path);

// The file's text: each count and a line feed.
std::string line_layout_text(std::span<const int64_t> frames_per_line);

// Throws std::invalid_argument "line N: reason" for a malformed text.
std::vector<int64_t> parse_line_layout(std::string_view text);

// The layout in the file at path, or nothing when there is no such file.
// Throws std::runtime_error with one line "PATH line N: reason" for a
// malformed layout, "cannot read PATH: reason" when it cannot be read.
std::optional<std::vector<int64_t>> read_line_layout(const std::string& path);

}  // namespace match
