// A page read from its ink: the layout found, its characters recognised,
// its words read with the word list, the result a page of
// page/model/page_result.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/raster.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"
#include "page/layout/page_layout.h"
#include "page/model/page_result.h"
#include "page/words/lexicon.h"
#include "state/rank_tables.h"

namespace match {

struct ReaderSettings {
    ItemWeights weights = kPageWeights;
    int threads = 0;                   // 0: one per core
    const Lexicon* lexicon = nullptr;  // none: every word read by its shapes alone
    bool split = true;                 // touching characters cut where the pieces fit better
    bool merge = true;                 // pieces of a broken letter read as one where it fits better
    bool adapt = false;  // a second pass with templates from the page (needs a lexicon)
};

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates,
                   const ReaderSettings& settings);

}  // namespace match
