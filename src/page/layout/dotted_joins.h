// Letters joined under an i's dot: in small serif print the feet of i, l
// and n touch, so "li" or "lin" is one piece of ink, and the dot, which
// stacks over none of it, would be read as a mark of its own. A lone dot
// above the x-height (or stacked over a piece wider than an i) whose
// column has a stem beneath it inside a wider character tells where the i
// is: the character is cut into the part left
// of that stem, the stem with the dot, and the part right of it. The dot's
// and the joined character's bounds are in layout_params.h.
#pragma once

#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"

namespace match {

// The line's characters with every dotted join cut (left to right as
// before; the line's word starts are left to the caller).
void split_dotted_joins(const PagePieces& pieces, TextLine& line);

}  // namespace match
