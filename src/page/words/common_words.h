// The most frequent words of English: among readings that cost the same or
// one step more, the frequent word is the likelier one ("the" over "tho").
#pragma once

#include <span>
#include <string_view>

namespace match {

bool is_common_word(std::string_view lower);

// All of them, lower case, sorted.
std::span<const std::string_view> common_words();

}  // namespace match
