// How a page is read: which passes of its reading run, with what weights,
// and the word list they read words by.
#pragma once

#include "page/characters/template_ranking.h"
#include "page/layout/layout_mode.h"
#include "page/words/lexicon.h"
#include "state/rank_tables.h"

namespace match {

struct ReaderSettings {
    ItemWeights weights = kPageWeights;
    const Lexicon* lexicon = nullptr;  // none: every word read by its shapes alone
    bool split = true;                 // touching characters cut where the pieces fit better
    bool merge = true;                 // pieces of a broken letter read as one where it fits better
    bool adapt = false;  // a second pass with templates from the page (needs a lexicon)
    bool reread = true;  // a page that reads badly read again from other ink
    bool orient = true;  // a page (or sparse text) turned a quarter or upside down set upright
    LayoutMode layout = LayoutMode::page;
};

}  // namespace match
