// Connected components of a bitmap's ink (8-connected): per component its
// box and pixel count, numbered in the raster order of their first pixels,
// and each pixel's component by the runs of ink of its row. The map holds
// a run, not a pixel, at a time: its memory goes with the ink's runs (a
// page of text holds a few hundred thousand), not with the page's pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/raster.h"

namespace match {

struct Component {
    Box box;
    int64_t area = 0;
};

// Columns left to right of one row, every pixel ink, of one component.
struct InkRun {
    int32_t left = 0, right = 0;  // inclusive
    int32_t label = 0;
};

struct ComponentMap {
    int32_t rows = 0, cols = 0;
    // The runs of row r are runs[row_start[r]] up to runs[row_start[r + 1]],
    // left to right.
    std::vector<size_t> row_start;
    std::vector<InkRun> runs;
    std::vector<Component> components;

    // -1 for paper, otherwise the component's index; (r, c) on the map.
    int32_t label_at(int32_t r, int32_t c) const {
        const auto first = runs.begin() + std::ptrdiff_t(row_start[size_t(r)]);
        const auto last = runs.begin() + std::ptrdiff_t(row_start[size_t(r) + 1]);
        auto after = std::upper_bound(
            first, last, c, [](int32_t col, const InkRun& run) { return col < run.left; });
        if (after == first) return -1;
        --after;
        return c <= after->right ? after->label : -1;
    }
};

ComponentMap connected_components(const Bitmap& b);

}  // namespace match
