// Putting characters into frames: scaling a character's bitmap by area
// coverage, the one factor that lets a whole set of characters fit a frame
// less its margin (or a factor for each), and centring a character in a
// frame.
#pragma once

#include <cstdint>
#include <span>

#include "raster.h"

namespace match {

// One factor for a whole set of characters (their sizes relative to each
// other kept, as in print), or each character scaled to fill its box.
enum class ScaleMode { set, each };

struct FrameBox {
    int32_t rows = 64, cols = 64;
    int32_t margin = 2;  // blank pixels kept on every side
};

// The largest factor at which each of the sizes (rows, cols of a
// character's ink) fits the box less its margin on both sides. Throws
// std::invalid_argument when the box leaves no room or sizes is empty.
double fit_factor(std::span<const Box> sizes, const FrameBox& box);

// Scales b to round(rows x factor) by round(cols x factor) pixels (at least
// 1 x 1); an output pixel is ink when at least half of the area it covers
// in b is ink. A whole factor copies every pixel into a block.
Bitmap scale_bitmap(const Bitmap& b, double factor);

// b (trimmed to its ink) centred in a blank frame of the box's size. Throws
// std::invalid_argument when it does not fit.
Bitmap centre_in_frame(const Bitmap& b, const FrameBox& box);

}  // namespace match
