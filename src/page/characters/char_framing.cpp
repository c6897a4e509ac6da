/*
 * Crops a glyph to its ink, scales it by the smaller of the box's and the cap height's factor, and
 * centres it; a glyph without ink gives a blank frame.
 */
#include "page/characters/char_framing.h"

#include <algorithm>
#include <array>

#include "image/glyph_scaling.h"
#include "page/characters/characters_params.h"

namespace match {

Bitmap frame_for(const Bitmap& glyph, double cap_height, const FrameBox& box) {
    const Box ink = ink_box(glyph);
    if (ink.empty()) return Bitmap(box.rows, box.cols);
    const Bitmap trimmed = crop(glyph, ink);
    const std::array<Box, 1> size{Box{0, 0, ink.rows() - 1, ink.cols() - 1}};
    double factor = fit_factor(size, box);
    // The factor box.rows / 64 carries the 64-row cap height over to other frames, doubling it for
    // 128 rows. A cap_height of 0 or less leaves the fit alone to decide.
    if (cap_height > 0.0)
        factor = std::min(factor, kFrameCapHeight.value * box.rows / 64.0 / cap_height);
    const auto scale = [&](double f) {
        return f > kSmoothFrom.value ? scale_smooth(trimmed, f) : scale_bitmap(trimmed, f);
    };
    Bitmap scaled = scale(factor);
    // Rounding may leave a row or column over: cut the factor until it fits.
    while ((scaled.rows > box.rows - 2 * box.margin || scaled.cols > box.cols - 2 * box.margin) &&
           factor > kLeastScale.value) {
        factor *= kShrinkStep.value;
        scaled = scale(factor);
    }
    return centre_in_frame(scaled, box);
}

}  // namespace match
