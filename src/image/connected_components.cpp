/*
 * Labels ink in three passes over runs rather than pixels. find_runs lists the runs row by row,
 * join_touching_runs merges touching ones in a union-find forest held in parent, and the last pass
 * numbers the roots and gathers boxes and areas. Run indices serve as the forest's nodes, so the
 * runs must be complete before parent is sized.
 */
#include "image/connected_components.h"

#include <numeric>

namespace match {
namespace {

// The runs of ink of every row, their labels not yet given.
void find_runs(const Bitmap& b, ComponentMap& map) {
    map.row_start.assign(size_t(b.rows) + 1, 0);
    for (int32_t r = 0; r < b.rows; ++r) {
        map.row_start[size_t(r)] = map.runs.size();
        const uint8_t* row = b.ink.data() + size_t(r) * size_t(b.cols);
        for (int32_t c = 0; c < b.cols;) {
            if (row[c] == 0) {
                ++c;
                continue;
            }
            const int32_t left = c;
            while (c < b.cols && row[c] != 0) ++c;
            map.runs.push_back({left, c - 1, 0});
        }
    }
    map.row_start[size_t(b.rows)] = map.runs.size();
}

int32_t root_of(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) {
        // Points a node at its grandparent on the way up, which shortens later searches.
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

void join(std::vector<int32_t>& parent, int32_t a, int32_t b) {
    a = root_of(parent, a);
    b = root_of(parent, b);
    // The lower index becomes the root, so a component's root is its first run in raster order.
    if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
}

// Runs of neighbouring rows that touch, corners included, joined.
void join_touching_runs(const ComponentMap& map, std::vector<int32_t>& parent) {
    for (size_t r = 1; r < size_t(map.rows); ++r) {
        size_t above = map.row_start[r - 1];
        const size_t above_end = map.row_start[r];
        for (size_t i = map.row_start[r]; i < map.row_start[r + 1]; ++i) {
            // A run above is skipped for good when it ends more than one column short of this run,
            // as later runs start further right. Ending at 4, it still touches a run starting at
            // 5, by the corner.
            const InkRun& run = map.runs[i];
            while (above < above_end && map.runs[above].right < run.left - 1) ++above;
            for (size_t a = above; a < above_end && map.runs[a].left <= run.right + 1; ++a)
                join(parent, int32_t(a), int32_t(i));
            // The last run above that touches may touch the next run too.
        }
    }
}

}  // namespace

ComponentMap connected_components(const Bitmap& b) {
    ComponentMap map;
    map.rows = b.rows;
    map.cols = b.cols;
    find_runs(b, map);
    std::vector<int32_t> parent(map.runs.size());
    std::iota(parent.begin(), parent.end(), 0);
    join_touching_runs(map, parent);
    // Numbered in the raster order of their first runs, which hold their
    // first pixels.
    std::vector<int32_t> id_of_root(map.runs.size(), -1);
    for (size_t r = 0; r < size_t(map.rows); ++r) {
        for (size_t i = map.row_start[r]; i < map.row_start[r + 1]; ++i) {
            InkRun& run = map.runs[i];
            const int32_t root = root_of(parent, int32_t(i));
            int32_t& id = id_of_root[size_t(root)];
            const Box box{int32_t(r), run.left, int32_t(r), run.right};
            if (id < 0) {
                id = int32_t(map.components.size());
                // The box starts as this run's own, while the area starts at 0 because this run is
                // added below like the rest.
                map.components.push_back({box, 0});
            }
            Component& c = map.components[size_t(id)];
            c.box = box_union(c.box, box);
            c.area += run.right - run.left + 1;
            run.label = id;
        }
    }
    return map;
}

}  // namespace match
