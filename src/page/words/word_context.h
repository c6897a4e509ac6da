// Choosing among the candidates of a word's letters by a lexicon: each run
// of letters of a word (between marks) takes the lexicon word that its
// candidates can spell at the least cost (a candidate's cost is its place
// among the character's candidates), when that cost is within a budget
// that grows with the run's length; runs that read as digits or
// mostly digits are left to their shapes; runs of letters no word fits
// are read by the list's character trigrams.
#pragma once

#include <span>
#include <vector>

#include "page/model/page_result.h"
#include "page/words/lexicon.h"

namespace match {

// The costliest spelling taken for a run of n letters.
int context_budget(size_t n);

// The readings of the run's characters that spell the cheapest lexicon
// word within the budget; empty when none does (or the run is left alone).
std::vector<char32_t> lexicon_reading(std::span<const ReadChar> run, const Lexicon& lexicon);

void apply_context(ReadPage& page, const Lexicon& lexicon);

// Character i of the word replaced by the two pieces of its cut, where the
// run of letters holding it is no word of the list as read but is one with
// the pieces (their candidates read as the list's search reads them); the
// word is changed so and true returned. Inside a sentence (sentence_start
// false) a reading with a capital first letter costs more.
bool take_split(ReadWord& word, size_t i, ReadChar left, ReadChar right, const Lexicon& lexicon,
                bool sentence_start = true);

// Whether take_split could take some cut of character i of the word as it
// stands, whatever its pieces are read as. False means no cut of it can
// change the reading, so its pieces need not be recognised.
bool split_may_pay(const ReadWord& word, size_t i, const Lexicon& lexicon,
                   bool sentence_start = true);

}  // namespace match
