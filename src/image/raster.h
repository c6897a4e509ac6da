// Raster images of the tools: a grey image of ink levels (0 paper, 255 full
// ink) and a bitmap of one byte per pixel (1 ink, 0 paper), both row-major,
// with the box of a bitmap's ink and the crop to a box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match {

struct GrayImage {
    int32_t rows = 0, cols = 0;
    std::vector<uint8_t> level;  // rows x cols

    GrayImage() = default;
    GrayImage(int32_t r, int32_t c) : rows(r), cols(c), level(size_t(r) * size_t(c), 0) {}
    uint8_t at(int32_t r, int32_t c) const { return level[size_t(r) * size_t(cols) + size_t(c)]; }
};

struct Bitmap {
    int32_t rows = 0, cols = 0;
    std::vector<uint8_t> ink;  // rows x cols, 0 or 1

    Bitmap() = default;
    Bitmap(int32_t r, int32_t c) : rows(r), cols(c), ink(size_t(r) * size_t(c), 0) {}
    bool inside(int32_t r, int32_t c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
    bool at(int32_t r, int32_t c) const { return ink[size_t(r) * size_t(cols) + size_t(c)] != 0; }
    // Outside the bitmap is paper.
    bool ink_at(int32_t r, int32_t c) const { return inside(r, c) && at(r, c); }
    void set(int32_t r, int32_t c, bool v = true) {
        ink[size_t(r) * size_t(cols) + size_t(c)] = v ? 1 : 0;
    }
};

// Inclusive pixel box; empty when bottom < top.
struct Box {
    int32_t top = 0, left = 0, bottom = -1, right = -1;

    bool empty() const { return bottom < top || right < left; }
    int32_t rows() const { return empty() ? 0 : bottom - top + 1; }
    int32_t cols() const { return empty() ? 0 : right - left + 1; }
};

// The smallest box holding every ink pixel (empty without ink).
Box ink_box(const Bitmap& b);

// The smallest box holding both.
Box box_union(const Box& a, const Box& b);

// The part of b inside box (which must lie within b).
Bitmap crop(const Bitmap& b, const Box& box);

// The bitmap turned clockwise by degrees, a multiple of 90.
Bitmap turned(const Bitmap& b, int degrees);

int64_t ink_count(const Bitmap& b);

}  // namespace match
