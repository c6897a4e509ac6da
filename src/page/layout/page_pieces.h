// The pieces of ink of a page that may be text: its connected components
// less what is not text by size and shape: specks, rules (long and thin),
// borders and pictures (large, or running off the page's edge).
#pragma once

#include <cstdint>
#include <vector>

#include "image/raster.h"
#include "page/layout/layout_params.h"
#include "page/model/layout.h"

namespace match {

// Throws std::invalid_argument naming the count and the limit when more than
// kMaxPagePieces pieces remain.
PagePieces text_pieces(const Bitmap& ink);

}  // namespace match
