// Connected components of a bitmap's ink (8-connected): a label per pixel
// and, per component, its box and pixel count, numbered in the raster order
// of their first pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "image/raster.h"

namespace match {

struct Component {
    Box box;
    int64_t area = 0;
};

struct ComponentMap {
    int32_t rows = 0, cols = 0;
    std::vector<int32_t> label;  // -1 paper, otherwise the component's index
    std::vector<Component> components;

    int32_t label_at(int32_t r, int32_t c) const {
        return label[size_t(r) * size_t(cols) + size_t(c)];
    }
};

ComponentMap connected_components(const Bitmap& b);

}  // namespace match
