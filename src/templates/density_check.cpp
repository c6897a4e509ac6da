/*
 * Answers density questions with the matcher's own routines: a bitmap is packed as a frame and
 * sent through the sample extraction, and the resulting count and a point count give the rate that
 * is held against each variant's bounds.
 */
#include "templates/density_check.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "input/frame_file_writer.h"
#include "input/sample_extraction.h"
#include "input/template_loading.h"
#include "state/variant.h"

namespace match {

std::array<DensityBounds, 2> density_bounds() {
    return {
        DensityBounds{SingleScale::kProgram, SingleScale::kMinDensity, SingleScale::kMaxDensity},
        DensityBounds{PerAxis::kProgram, PerAxis::kMinDensity, PerAxis::kMaxDensity}};
}

int32_t sample_count(const Bitmap& frame) {
    const FrameGeometry geo = frame_geometry(frame.cols, frame.rows);
    std::vector<uint8_t> packed;
    append_frame(packed, geo, frame.ink);
    FrameSamples samples;
    const int32_t ink = generate_pattern<SingleScale>(geo, packed, samples);
    if (ink > kMaxInkPixels) {
        throw std::invalid_argument("a frame with " + std::to_string(ink) +
                                    " ink pixels, more than the programs' limit of " +
                                    std::to_string(kMaxInkPixels));
    }
    return samples.pattern_no();
}

float points_per_sample(int32_t points, int32_t samples) {
    // Both counts are narrowed to 16 bits, so neither may exceed 32767.
    return density_rate(static_cast<int16_t>(points), static_cast<int16_t>(samples));
}

bool within(const DensityBounds& b, float rate) {
    // Both ends are inside: sqmatch takes 1.0 and 3.0. A NaN rate fails the comparisons and counts
    // as outside.
    return rate >= b.lo && rate <= b.hi;
}

}  // namespace match
