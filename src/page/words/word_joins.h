// Words that the gaps parted but the text joins: marks that close a word
// ("sounds!" set with a wide gap before the mark), the three digits after
// a thousands comma ("2,000"), a small word parted inside ("j ournal"), and
// two single quotes that make a double one.
#pragma once

#include "page/model/page_result.h"
#include "page/words/lexicon.h"

namespace match {

// Whether word b, after word a on a line, belongs to it.
bool continues(const ReadWord& a, const ReadWord& b);

// The line's words with every word that continues the one before joined to it.
void join_words(ReadLine& line);

// Two neighbouring runs of small letters that the gaps parted inside a word
// (small print: "j ournal", "sa id"): joined where the gap between them is
// narrower than kPartedGap of the line's middle word gap, the two together
// are a word of the list (at least kSplitWordLength letters) and either
// alone is not (words_params.h). The second may end in closing marks. Before
// the word list reads the words, so that it reads the whole.
void join_split_words(ReadPage& page, const Lexicon& lexicon);

// Two single quotes side by side (page/marks/marks_params.h: kQuotePairGap)
// made one double quote.
void join_quotes(ReadWord& word, double x_height);

// The last joins of a page's lines: words that continue the one before
// (join_words) and pairs of quotes.
void finish_lines(ReadPage& page);

}  // namespace match
