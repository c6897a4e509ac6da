// The character list of a template set: the file SUPPORT.chars beside the
// support file SUPPORT names the character of each template record, one
// line per record in record order, each line one character in UTF-8 ended
// by a line feed (the last line's may be missing). A set may name one
// character on several lines: several templates of that character.
// A malformed list (bad UTF-8, a line of no or of several characters, a
// control or blank character, a character that shows nothing or turns the
// text's direction, a line or paragraph separator, a combining mark
// alone, no line at all, more than kMaxCharacterListBytes) is refused,
// never guessed at.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace match {

// A list of a thousand characters takes a few kilobytes.
inline constexpr size_t kMaxCharacterListBytes = size_t{1} << 20;

// SUPPORT.chars for the support file SUPPORT.
std::string character_list_path(const std::string& support_path);

// The list's text: each character in UTF-8 and a line feed.
std::string character_list_text(std::span<const char32_t> chars);

// Throws std::invalid_argument "line N: reason" for a malformed text.
std::vector<char32_t> parse_character_list(std::string_view text);

// The list in the file at path, or nothing when there is no such file.
// Throws std::runtime_error with one line "PATH line N: reason" for a
// malformed list, "cannot read PATH: reason" when it exists but cannot be
// read.
std::optional<std::vector<char32_t>> read_character_list(const std::string& path);

// Writes the list whole or not at all; throws std::runtime_error naming the
// path and the system's reason.
void write_character_list(const std::string& path, std::span<const char32_t> chars);

}  // namespace match
