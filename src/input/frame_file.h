// The frame file: headerless 1-bit packed frames of image_v rows of image_w
// bytes, streamed one at a time into the caller's frame buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace match {

// Reads the next frame into image. False when the file ended before the
// frame was complete: such a trailing part is never recognised.
bool read_img(std::FILE* img_file, std::span<uint8_t> image);

// Pixel (row, column) of a packed frame: bit 7 - column % 8 of byte
// row * image_w + column / 8.
inline bool pixel_set(std::span<const uint8_t> image, int32_t image_w, int32_t row,
                      int32_t column) {
    const uint8_t byte = image[static_cast<size_t>(row * image_w + column / 8)];
    return ((byte >> (7 - column % 8)) & 1u) != 0;
}

}  // namespace match
