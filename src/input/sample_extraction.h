// Sample extraction: the foreground's statistics and a thinned set of
// samples, no two within 5 rows and 5 columns of each other, taken in raster
// order and normalised about the foreground's centre by the variant's scale.
// Instantiated for both variants in sample_extraction.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "state/frame_record.h"
#include "state/variant.h"

namespace match {

// Fills f from the frame in image and returns the foreground count. With no
// foreground, or more than kMaxInkPixels of it, pattern_no() is 0 and only
// the count is meaningful.
template <class Variant>
int32_t generate_pattern(const FrameGeometry& geo, std::span<const uint8_t> image, FrameSamples& f);

extern template int32_t generate_pattern<SingleScale>(const FrameGeometry&,
                                                      std::span<const uint8_t>, FrameSamples&);
extern template int32_t generate_pattern<PerAxis>(const FrameGeometry&, std::span<const uint8_t>,
                                                  FrameSamples&);

}  // namespace match
