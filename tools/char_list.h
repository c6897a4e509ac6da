// Character lists: UTF-8 text to code points and back, the default list of
// the 62 characters 0-9A-Za-z, and how a character is named in messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace match {

inline constexpr std::string_view kDefaultChars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Throws std::invalid_argument naming the byte offset of malformed UTF-8.
std::vector<char32_t> decode_utf8(std::string_view text);

std::string encode_utf8(char32_t c);

// 'A' (U+0041); control and blank characters by code point only.
std::string describe_char(char32_t c);

// True for spaces, tabs and line ends, which separate characters in text.
bool is_blank(char32_t c);

}  // namespace match
