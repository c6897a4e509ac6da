// The steps both sample extractions share, the reference one
// (sample_extraction.cpp) and its fast twin (fast_sample_extraction.cpp):
// the first pass's sums and box, one pixel at a time, and the samples
// taken once the foreground is measured. Included by those two files only.
#pragma once

#include <cstdint>

#include "state/capacities.h"
#include "state/frame_record.h"

namespace match {

// The first pass's state before any pixel: the minima past the last row and
// column, so any frame size gives its own box.
inline void start_foreground(const FrameGeometry& geo, FrameSamples& f) {
    f.input_data.clear();
    f.image_min_x = geo.image_v;
    f.image_min_y = geo.image_h;
    f.image_max_x = f.image_max_y = 0;
    f.image_center_x = f.image_center_y = 0.0f;
}

// One foreground pixel into the centre sums (held in floats) and the box.
inline void add_foreground_pixel(FrameSamples& f, int32_t i, int32_t j) {
    f.image_center_x = static_cast<float>(double{f.image_center_x} + i);
    f.image_center_y = static_cast<float>(double{f.image_center_y} + j);
    if (i < f.image_min_x) f.image_min_x = static_cast<int16_t>(i);
    if (i > f.image_max_x) f.image_max_x = static_cast<int16_t>(i);
    if (j < f.image_min_y) f.image_min_y = static_cast<int16_t>(j);
    if (j > f.image_max_y) f.image_max_y = static_cast<int16_t>(j);
}

// After the first pass: the centre from the sums, the extents and the scale.
template <class Variant>
void finish_statistics(FrameSamples& f, int32_t ink) {
    f.ink_pixels = static_cast<int16_t>(ink);
    f.image_center_x = static_cast<float>(double{f.image_center_x} / ink);
    f.image_center_y = static_cast<float>(double{f.image_center_y} / ink);
    f.image_width = static_cast<int16_t>(f.image_max_x - f.image_min_x + 1);
    f.image_height = static_cast<int16_t>(f.image_max_y - f.image_min_y + 1);
    Variant::set_frame_scale(f);
}

// The step every extraction shares once the foreground of f is measured
// (ink pixels of it): the statistics finished, then each pixel that
// scan(add) passes to add(i, j), in scan order, becomes a sample, normalised
// by the frame's centre and scale. Returns ink.
template <class Variant, class Scan>
int32_t take_samples_of(int32_t ink, FrameSamples& f, Scan&& scan) {
    f.input_data.clear();
    if (ink == 0 || ink > kMaxInkPixels) return ink;
    finish_statistics<Variant>(f, ink);
    const double s0 = Variant::frame_scale_x(f);
    const double s1 = Variant::frame_scale_y(f);
    f.input_data.reserve(static_cast<size_t>(2 * ink));
    scan([&](int32_t i, int32_t j) {
        f.input_data.push_back(static_cast<float>((i - double{f.image_center_x}) / s0));
        f.input_data.push_back(static_cast<float>((j - double{f.image_center_y}) / s1));
    });
    return ink;
}

}  // namespace match
