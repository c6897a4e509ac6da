// An i whose dot ran into the letter before it: in small serif print the
// hook of an f reaches over the next letter, and an i's dot touching it
// becomes part of the f. The stem left alone is read as r or a dotless
// letter ("frrst"); the ink over it tells that it may be an i, and the
// word list, offered i among its candidates, decides ("first", while
// "from" stays).
#pragma once

#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"
#include "page/model/page_result.h"

namespace match {

// Whether stem, a narrow undotted character no taller than the x-height,
// has ink of its left neighbour over it: above the x-height, clear of the
// stem's top by a row or more, and no larger than a dot.
bool dot_in_neighbour(const PagePieces& pieces, const PageChar& left, const PageChar& stem,
                      const LineMetrics& m);

// i offered as the first alternative of c (unless it is already the
// reading or one), priced kHookDotNats (marks_params.h) below the reading:
// nats of the ranking's probabilities, or a place down without them.
void offer_dotted_i(ReadChar& c);

}  // namespace match
