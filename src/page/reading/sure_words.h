// Which words of a page are read with confidence: a word the word list
// holds as its shapes read it (unchanged by the context), of plain
// letters, at least kConfidentLength long or one of the common words (a
// short rare word is too easily a misreading). The passes that learn from
// the page (its own templates, its shape classes) learn from these alone.
#pragma once

#include "page/model/page_result.h"
#include "page/words/lexicon.h"

namespace match {

bool is_plain_letter(char32_t c);

bool confident_word(const ReadWord& w, const Lexicon& lexicon);

}  // namespace match
