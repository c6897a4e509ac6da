// Encoding an RGB image as PNG through libpng, into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match {

struct RgbImage {
    int32_t rows = 0, cols = 0;
    std::vector<uint8_t> rgb;  // rows x cols x 3

    RgbImage() = default;
    RgbImage(int32_t r, int32_t c, uint8_t fill)
        : rows(r), cols(c), rgb(size_t(r) * size_t(c) * 3, fill) {}
    void put(int32_t r, int32_t c, uint32_t colour) {
        uint8_t* p = &rgb[(size_t(r) * size_t(cols) + size_t(c)) * 3];
        p[0] = uint8_t(colour >> 16), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour);
    }
};

// Throws std::runtime_error when libpng refuses the image.
std::vector<uint8_t> encode_png(const RgbImage& image);

}  // namespace match
