// Words that the gaps parted but the text joins: marks that close a word
// ("sounds!" set with a wide gap before the mark) and the three digits after
// a thousands comma ("2,000").
#pragma once

#include "page_read.h"

namespace match {

// Whether word b, after word a on a line, belongs to it.
bool continues(const ReadWord& a, const ReadWord& b);

// The line's words with every word that continues the one before joined to it.
void join_words(ReadLine& line);

}  // namespace match
