// The page as binarised, with what the reader found drawn on it: a box
// round every character (red), word (green) and line (blue), and each
// line's baseline (blue); for seeing why a page reads as it does.
#pragma once

#include <string>

#include "image/raster.h"
#include "page/model/page_result.h"

namespace match {

// Written whole or not at all; throws std::runtime_error naming the path.
void write_debug_image(const std::string& path, const Bitmap& ink, const ReadPage& page);

}  // namespace match
