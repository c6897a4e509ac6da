// The passes that let the word list cut wide characters: the deferred
// characters' cuts tried where their word, as first read, could take one
// (split_may_pay of any of its cuts, tried or deferred), each one's best
// cut kept on it; then every kept cut taken where the word list reads the
// word with the two pieces and not with the whole ("dat" with its d cut
// into f and l: "flat"). Elsewhere the word list would take none, so the
// reading is the same as with every cut tried.
#pragma once

#include "page/model/layout.h"
#include "page/model/page_result.h"
#include "page/reading/pass_context.h"
#include "page/words/lexicon.h"

namespace match {

void try_deferred_cuts(ReadPage& page, const PagePieces& pieces, const PassContext& ctx);

void take_word_list_cuts(ReadPage& page, const Lexicon& lexicon);

}  // namespace match
