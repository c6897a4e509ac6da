// Punctuation and marks told by their shape and place against the line,
// since the templates hold letters and digits only: . , : ; ' - ! ? = and
// the tall thin marks that reach below the baseline, ( ) / |. A character
// that is none of them is left to the templates. Their sizes and places are
// in marks_params.h.
#pragma once

#include <optional>

#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"

namespace match {

std::optional<char32_t> mark_of(const PagePieces& pieces, const PageChar& ch, const LineMetrics& m);

}  // namespace match
