// A page given as pixels in memory (a caller's grey, RGB or RGBA buffer)
// made the grey page a decoded file would be: the same luminance, a
// transparent background made white, the same size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/pix_handle.h"

namespace match {

struct PixelBuffer {
    const uint8_t* data = nullptr;
    int32_t width = 0, height = 0;
    size_t stride = 0;  // bytes from a row's start to the next
    int channels = 1;   // 1 grey, 3 RGB, 4 RGBA
};

// Throws std::invalid_argument naming `name` and the value when the buffer
// does not describe an image (no data, sizes below 1, a stride shorter
// than a row, channels not 1, 3 or 4), or std::runtime_error when it is
// larger than kMaxPagePixels.
PixHandle pixel_page(const PixelBuffer& pixels, const std::string& name);

}  // namespace match
