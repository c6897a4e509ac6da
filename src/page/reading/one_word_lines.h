// An image of one word read as one: each line's words, as its gaps parted
// them, joined into one word before the word list reads it.
#pragma once

#include "page/model/page_result.h"

namespace match {

void make_one_word_lines(ReadPage& page);

}  // namespace match
