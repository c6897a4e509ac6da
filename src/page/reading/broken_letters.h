// The pass that mends broken letters: neighbours of a line read as one
// character where their union fits clearly better than either piece
// (page/characters/char_merging.h says when).
#pragma once

#include "page/characters/char_record.h"
#include "page/reading/pass_context.h"

namespace match {

void mend_broken_letters(PageRecord& page, const PassContext& ctx);

}  // namespace match
