// Where a glyph may be cut in two: the columns of least ink near its
// middle, and the two characters a cut makes of one, each tight round its
// ink. The geometry of a cut only; whether a cut is worth making is the
// characters' stage's to say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "image/raster.h"
#include "page/model/layout.h"

namespace match {

// Columns of the glyph (from its left edge) to cut at: the columns of least
// ink in its middle half, fewest first, kMaxCuts at most (layout_params.h).
std::vector<int32_t> cut_columns(const Bitmap& glyph);

// The two characters left and right of column col of the page, with their
// boxes tight round their ink.
std::pair<PageChar, PageChar> split_at(const PagePieces& pieces, const PageChar& ch, int32_t col);

}  // namespace match
