/*
 * Builds frame files in memory, one packed frame after another. The geometry is validated once by
 * frame_geometry, and append_frame relies on it for its row width and frame size, checking only
 * the bitmap's pixel count.
 */
#include "input/frame_file_writer.h"

#include <stdexcept>
#include <string>

#include "state/capacities.h"

namespace match {
namespace {

void check_size(int64_t value, const char* name) {
    if (value < 1 || value > kMaxDimension) {
        throw std::invalid_argument(std::string(name) + " " + std::to_string(value) +
                                    " is outside 1.." + std::to_string(kMaxDimension));
    }
}

}  // namespace

FrameGeometry frame_geometry(int64_t image_h, int64_t image_v) {
    check_size(image_h, "frame width");
    check_size(image_v, "frame height");
    // Both sizes are checked before this, so the narrowing cast loses nothing; the product is
    // taken in 64 bits.
    const int64_t bytes = bytes_per_row(static_cast<int32_t>(image_h)) * image_v;
    if (bytes > kMaxFrameBytes) {
        throw std::invalid_argument("a frame of " + std::to_string(image_h) + " x " +
                                    std::to_string(image_v) + " pixels takes " +
                                    std::to_string(bytes) + " bytes, more than the limit of " +
                                    std::to_string(kMaxFrameBytes));
    }
    // These casts keep their values only while kMaxDimension and its bytes per row fit in int16_t.
    return FrameGeometry{static_cast<int16_t>(image_h), static_cast<int16_t>(image_v),
                         static_cast<int16_t>(bytes_per_row(static_cast<int32_t>(image_h)))};
}

void append_frame(std::vector<uint8_t>& file, const FrameGeometry& geo,
                  std::span<const uint8_t> pixels) {
    const size_t expected = static_cast<size_t>(geo.image_h) * static_cast<size_t>(geo.image_v);
    // Tested before the resize, so a refused bitmap leaves file as it was.
    if (pixels.size() != expected) {
        throw std::invalid_argument("bitmap of " + std::to_string(pixels.size()) +
                                    " pixels for a frame of " + std::to_string(expected));
    }
    const size_t start = file.size();
    // The new bytes start at zero, so only ink has to be written and a row's spare bits stay
    // clear.
    file.resize(start + static_cast<size_t>(geo.frame_bytes()), 0);
    for (int32_t r = 0; r < geo.image_v; ++r) {
        for (int32_t c = 0; c < geo.image_h; ++c) {
            if (pixels[static_cast<size_t>(r) * geo.image_h + c] == 0) continue;
            // Column 10 lands in byte 1 of its row as 0x80 >> 2 = 0x20.
            file[start + static_cast<size_t>(r * geo.image_w + c / 8)] |=
                static_cast<uint8_t>(0x80u >> (c % 8));
        }
    }
}

}  // namespace match
