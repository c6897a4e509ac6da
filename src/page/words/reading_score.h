// How well a page read, judged from the reading alone. The share of its
// characters that lie in listed words of at least three letters: running
// text read right makes about 0.8 to 0.9 (names, numbers and punctuation
// the rest); a page whose letters fell apart reads as fragments and unknown
// characters and makes far less, and the reader reads it a second time
// another way. The readings are then weighed by that share and the
// characters' mean confidence together: the word list alone cannot tell a
// page whose words it mends from one read right, the shapes' confidence
// can.
#pragma once

#include "page/model/page_result.h"
#include "page/words/lexicon.h"
#include "page/words/words_params.h"

namespace match {

// Below kRereadBelow a page is read a second time (with its hairlines
// joined); a second reading replaces the first only when it scores at least
// kRereadGain more (reading_score). Both are in words_params.h.

// The share, 0 to 1; 0 for a page without characters. Needs a word list
// that is not empty.
double listed_share(const ReadPage& page, const Lexicon& lexicon);

// The share plus the mean confidence of the page's characters (0 to 2; 0
// for a page without characters).
double reading_score(const ReadPage& page, const Lexicon& lexicon);

}  // namespace match
