// The contact sheet of a frames file: frames laid out in a grid of cells,
// each with its frame index in small digits above it and a thin outline
// around the frame's area, ink black on white.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/png_writing.h"
#include "image/raster.h"

namespace match {

struct SheetLayout {
    int32_t columns = 16;  // cells per row of the sheet
    int32_t zoom = 1;      // screen pixels per frame pixel
};

// Rows and columns of the sheet for count frames of the given size.
std::pair<int64_t, int64_t> sheet_size(int64_t count, int32_t frame_rows, int32_t frame_cols,
                                       int64_t last_index, const SheetLayout& layout);

// frames[k] is frame first_index + k; all of one size.
RgbImage contact_sheet(std::span<const Bitmap> frames, int64_t first_index,
                       const SheetLayout& layout);

}  // namespace match
