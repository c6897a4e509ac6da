// Light text on dark ground made dark on light: a screen's dark theme, a
// selected row, a coloured title or status bar, a page printed white on
// black. The page is cut into small tiles; a tile lies in a dark region
// when the tiles about it are mostly dark (the ground, not the text, fills
// most of a window of a few tiles), and the grey of a dark region is
// turned over so that binarisation finds its letters as ink. The tile side
// and the levels are in image/image_params.h.
#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <vector>

#include "image/pix_handle.h"

namespace match {

// The grey page (8 bits) with its dark regions turned over; a clone of it
// when it has none.
PixHandle dark_regions_turned(PIX* grey);

// Which tiles of a grid of tile grounds (each a tile's median grey, row by
// row) lie in a dark region.
std::vector<uint8_t> dark_tiles(const std::vector<uint8_t>& ground, int32_t rows, int32_t cols);

}  // namespace match
