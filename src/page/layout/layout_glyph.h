// Measures of a glyph's shape used to tell marks apart: where its ink lies
// across its columns in its top, middle and bottom thirds.
#pragma once

#include "image/raster.h"

namespace match {

// The mean column of the ink of each third of the rows, as a share of the
// glyph's width (0 left edge, 1 right edge); 0.5 for a third without ink.
struct ColumnDrift {
    double top = 0.5, middle = 0.5, bottom = 0.5;
};

ColumnDrift column_drift(const Bitmap& glyph);

}  // namespace match
