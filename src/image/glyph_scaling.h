// Putting characters into frames: scaling a character's bitmap by area
// coverage (or smoothly, when enlarged), the one factor that lets a whole
// set of characters fit a frame less its margin (or a factor for each), and
// centring a character in a frame.
#pragma once

#include <cstdint>
#include <span>

#include "image/raster.h"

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

// b scaled by factor (> 0): enlarged with its ink interpolated between
// pixel centres and cut at one half, so that edges come out smooth;
// reduced by area coverage, as scale_bitmap does.
Bitmap scale_smooth(const Bitmap& b, double factor);

// The glyphs scaled (by scale_smooth) and centred in boxes of the box's
// size: by the one factor at which the ink of all fits (ScaleMode::set) or
// each by its own. A glyph reduced to nothing comes out blank.
std::vector<Bitmap> glyphs_in_box(std::span<const Bitmap* const> glyphs, const FrameBox& box,
                                  ScaleMode mode);

}  // namespace match
