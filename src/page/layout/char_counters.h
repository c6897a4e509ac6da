// Counters: the paper a character's ink encloses (the bowls of b, d, o, p,
// the eye of e, the loops of 6 and 8). Whether a glyph has one is a fact of
// its shape that the templates' fits weigh poorly at small sizes (h read as
// b, c as e, 5 as 6), so the reading takes it into account.
#pragma once

#include <cstdint>

#include "image/raster.h"

namespace match {

// Regions of paper that the glyph's ink encloses (4-connected paper that
// does not reach the glyph's edge), of kMinCounterPixels or more
// (layout_params.h): a smaller one is a speck of noise in a stroke.
int counters_of(const Bitmap& glyph);

enum class Counter { none, some, either };

// Whether a Latin letter or digit encloses paper in the common faces; a
// character that may or may not (4, open or closed), or is not one of
// them, is `either`.
Counter expected_counter(char32_t c);

}  // namespace match
