// The frame record: geometry of the packed frames and the samples of one
// frame with its foreground statistics. Written once by sample extraction,
// read-only afterwards, so every template of the frame may read it at once.
#pragma once

#include <cstdint>
#include <vector>

namespace match {

struct FrameGeometry {
    int16_t image_h = 0;  // pixels per row
    int16_t image_v = 0;  // rows per frame
    int16_t image_w = 0;  // bytes per row

    int32_t frame_bytes() const { return int32_t{image_w} * image_v; }
};

// image_w for a row of image_h pixels: whole bytes, the last one partly used.
constexpr int32_t bytes_per_row(int32_t image_h) {
    return image_h / 8 + (image_h % 8 != 0 ? 1 : 0);
}

struct FrameSamples {
    std::vector<float> input_data;  // sample k is input_data[2k], input_data[2k + 1]
    int16_t ink_pixels = 0;         // foreground pixels of the frame
    int16_t image_min_x = 0, image_max_x = 0;
    int16_t image_min_y = 0, image_max_y = 0;
    float image_center_x = 0.0f, image_center_y = 0.0f;
    int16_t image_width = 0, image_height = 0;
    int16_t image_dim = 0;  // single-scale variant only: the larger extent

    // The number of samples, at most kMaxInkPixels (state/capacities.h).
    int16_t pattern_no() const { return static_cast<int16_t>(input_data.size() / 2); }
};

}  // namespace match
