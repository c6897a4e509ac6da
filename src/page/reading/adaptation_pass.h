// The pass that reads a page again with its own shapes: the characters of
// words the word list holds as first read (unchanged by the context, of at
// least four letters or one of the common words: a short rare word is too
// easily a misreading) make templates of the page (page_adaptation.h); the
// other framed characters are recognised again with them, chosen again and
// read in context again.
#pragma once

#include "page/model/layout.h"
#include "page/model/page_result.h"
#include "page/reading/pass_context.h"

namespace match {

void adapt_to_page(ReadPage& page, const PagePieces& pieces, const PassContext& ctx);

}  // namespace match
