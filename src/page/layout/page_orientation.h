// Which way up a page's text stands, from its ink alone: lines of text
// make the ink's row profile rise and fall far more than its column
// profile (a page turned a quarter shows the reverse), and in Latin text
// more letters rise above the x-height (b d f h k l t, capitals) than hang
// below the baseline (g j p q y), so a page upside down shows more letters
// hanging than rising. Nothing is decided on a page of too few letters or
// too little difference.
#pragma once

#include "image/raster.h"

namespace match {

enum class PageTurn { upright, upside_down, quarter };

// How the page's text stands: upright, upside down, or turned a quarter
// (one way or the other: the reach of its letters tells which, once it is
// turned and its lines run across).
PageTurn page_turn(const Bitmap& ink);

// Hanging letters per rising letter on the page's lines (0 with too few
// letters to tell): under kUpsideDownShare upright.
double upside_down_share(const Bitmap& ink);

}  // namespace match
