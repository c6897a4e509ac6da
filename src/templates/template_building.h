// From a glyph drawn in the glyph grid to its skeleton: the glyph thinned,
// then the spurs shorter than a multiple of its stroke width pruned. Also the glyph
// grid's fixed sizes and the topology measure's reach that support points
// must respect.
#pragma once

#include "image/raster.h"

namespace match {

inline constexpr int32_t kGlyphGrid = 300;       // rows and columns of the glyph grid
inline constexpr int32_t kGridMargin = 2;        // blank units kept around a glyph
inline constexpr double kNeighbourReach = 20.0;  // the topology measure's template neighbourhood

// Ink area over skeleton length: the mean width of the glyph's strokes.
double stroke_width(const Bitmap& glyph, const Bitmap& skeleton);

inline constexpr double kDefaultPrune = 1.0;  // spurs shorter than this many stroke widths go

// prune_factor 0 keeps every spur.
Bitmap glyph_skeleton(const Bitmap& glyph, double prune_factor = kDefaultPrune);

}  // namespace match
