// The pass that cuts touching letters: a wide character that no template
// fits well, or whose reading does not fit its place on the line, is cut
// where both pieces fit clearly better than the whole
// (page/characters/char_splitting.h says when). With a word list, the cuts
// that fit but not well enough are kept on the character for the word list
// to take, and a wide character whose cut only the word list could take is
// marked for its cuts to be tried once its word is read.
#pragma once

#include "page/characters/char_record.h"
#include "page/reading/pass_context.h"

namespace match {

void cut_touching_letters(PageRecord& page, const PassContext& ctx);

}  // namespace match
