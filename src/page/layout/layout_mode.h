// How much of a page's layout is looked for: the whole page (blocks of
// lines in columns, read column by column), text anywhere with no blocks or
// columns assumed (sparse: each line a block of its own, top to bottom), or
// an image cropped to one line, one word or one character.
#pragma once

#include "image/raster.h"
#include "page/model/layout.h"

namespace match {

enum class LayoutMode { page, sparse, line, word, character };

// The layout of the ink as the mode has it. In word mode the line is one
// line of characters: the reading makes it one word (page_reader.h).
PageLayout find_layout(const Bitmap& ink, LayoutMode mode);

}  // namespace match
