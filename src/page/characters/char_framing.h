// A page's character put into a frame the way the template set expects
// it: scaled so that the line's cap height takes kFrameCapHeight rows
// (characters_params.h; the
// size at which the templates' characters were drawn into 64 x 64 frames,
// one scale for a whole font), smaller when it would not fit, and centred.
#pragma once

#include "image/glyph_scaling.h"
#include "image/raster.h"

namespace match {

inline constexpr FrameBox kPageFrame{64, 64, 2};

Bitmap frame_for(const Bitmap& glyph, double cap_height, const FrameBox& box = kPageFrame);

}  // namespace match
