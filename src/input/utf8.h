// UTF-8 text to code points and back, for character lists and labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace match {

// Throws std::invalid_argument naming the byte offset of malformed UTF-8.
std::vector<char32_t> decode_utf8(std::string_view text);

std::string encode_utf8(char32_t c);

}  // namespace match
