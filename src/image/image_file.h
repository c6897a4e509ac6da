// Reading scanned or drawn images (PNG, PGM and the other PNM forms, TIFF,
// and what else Leptonica decodes) as grey images of ink levels: dark ink
// on light paper by default, light ink on dark paper when asked; a
// transparent background counts as paper.
#pragma once

#include <cstdint>
#include <string>

#include "image/raster.h"

namespace match {

inline constexpr int64_t kMaxImagePixels = 100'000'000;

// Throws std::runtime_error naming the path and the reason (missing,
// undecodable, larger than kMaxImagePixels).
GrayImage read_ink_image(const std::string& path, bool light_ink = false);

}  // namespace match
