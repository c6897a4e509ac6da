// How well a page read, judged from its text alone: the share of its
// characters that lie in listed words of at least three letters. Running
// text read right scores about 0.8 to 0.95 (names, numbers and punctuation
// make the rest); a page whose letters fell apart reads as fragments and
// unknown characters and scores far lower. The reader reads such a page a
// second time another way and keeps the reading that scores higher.
#pragma once

#include "lexicon.h"
#include "page_read.h"

namespace match {

// Below this share a page is read a second time (with its hairlines joined).
inline constexpr double kRereadBelow = 0.7;
// A second reading replaces the first only with at least this much more of
// its characters in listed words: less is within what one word read either
// way moves the share.
inline constexpr double kRereadGain = 0.02;

// The share, 0 to 1; 0 for a page without characters. Needs a word list
// that is not empty.
double listed_share(const ReadPage& page, const Lexicon& lexicon);

}  // namespace match
