// Character lists on the command line: the default list of the 62
// characters 0-9A-Za-z, and how a character is named in messages (UTF-8
// decoding is in input/utf8.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/utf8.h"

namespace match {

inline constexpr std::string_view kDefaultChars =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// 'A' (U+0041); control and blank characters by code point only.
std::string describe_char(char32_t c);

// True for spaces, tabs and line ends, which separate characters in text.
bool is_blank(char32_t c);

}  // namespace match
