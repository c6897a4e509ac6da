// Choosing among the candidates of a run of letters that no lexicon word
// fits, by the word list's character trigrams: the reading that pays least
// for its candidates' places and case changes less the log-likelihood of
// its letters, edges included. Runs holding a digit stay with their shapes.
#pragma once

#include <span>
#include <vector>

#include "page/model/page_result.h"
#include "page/words/char_trigrams.h"

namespace match {

// The readings of the run's characters; empty when the run is left as read.
std::vector<char32_t> trigram_reading(std::span<const ReadChar> run, const CharTrigrams& trigrams);

}  // namespace match
