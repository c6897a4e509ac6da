// A set of characters of one font rendered into boxes of one size at one
// scale: the largest at which every glyph of the set fits the box less its
// margin. Each glyph is cut at the threshold and centred in its box, so the
// glyphs keep their sizes relative to each other, as in print. The support
// grid and the frames rendered from text are both made this way.
#pragma once

#include <span>
#include <vector>

#include "image/binarisation.h"
#include "image/font_face.h"
#include "image/glyph_scaling.h"

namespace match {

// Pixels per font unit at which every glyph of chars fits the box less its
// margin (one pixel of the room kept for the partly covered pixels at the
// edges of a rendering). Throws std::runtime_error naming the font and the
// character when a character is not in the font or has no ink.
double glyph_set_scale(const FontFace& font, std::span<const char32_t> chars, const FrameBox& box);

// Throws as glyph_set_scale.
std::vector<Bitmap> render_glyph_set(const FontFace& font, std::span<const char32_t> chars,
                                     const FrameBox& box, const Threshold& threshold);

// As render_glyph_set for ScaleMode::set; for ScaleMode::each every glyph
// at the largest scale at which it alone fits the box.
std::vector<Bitmap> render_glyphs(const FontFace& font, std::span<const char32_t> chars,
                                  const FrameBox& box, const Threshold& threshold, ScaleMode mode);

}  // namespace match
