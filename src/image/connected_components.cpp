#include "image/connected_components.h"

#include <algorithm>

namespace match {
namespace {

// Labels the component holding (r, c) with an explicit stack, so a large
// blob cannot exhaust the call stack.
Component flood(const Bitmap& b, ComponentMap& map, int32_t r, int32_t c, int32_t id) {
    Component comp{Box{r, c, r, c}, 0};
    std::vector<std::pair<int32_t, int32_t>> stack{{r, c}};
    map.label[size_t(r) * size_t(b.cols) + size_t(c)] = id;
    while (!stack.empty()) {
        const auto [pr, pc] = stack.back();
        stack.pop_back();
        ++comp.area;
        comp.box = box_union(comp.box, Box{pr, pc, pr, pc});
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                const int32_t nr = pr + dr, nc = pc + dc;
                if (!b.ink_at(nr, nc)) continue;
                int32_t& l = map.label[size_t(nr) * size_t(b.cols) + size_t(nc)];
                if (l >= 0) continue;
                l = id;
                stack.emplace_back(nr, nc);
            }
        }
    }
    return comp;
}

}  // namespace

ComponentMap connected_components(const Bitmap& b) {
    ComponentMap map{b.rows, b.cols, std::vector<int32_t>(b.ink.size(), -1), {}};
    for (int32_t r = 0; r < b.rows; ++r) {
        for (int32_t c = 0; c < b.cols; ++c) {
            if (!b.at(r, c) || map.label_at(r, c) >= 0) continue;
            const auto id = static_cast<int32_t>(map.components.size());
            map.components.push_back(flood(b, map, r, c, id));
        }
    }
    return map;
}

}  // namespace match
