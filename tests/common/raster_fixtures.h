// Bitmaps drawn for the tool tests (bars, rings, discs, letters made of
// strokes) and the topology measured on them: components of the ink
// (8-connected) and holes (4-connected paper not reaching the border).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "image/raster.h"

namespace match::test {

inline Bitmap blank(int32_t rows, int32_t cols) {
    return Bitmap(rows, cols);
}

inline Bitmap& fill(Bitmap& b, int32_t top, int32_t left, int32_t rows, int32_t cols) {
    for (int32_t r = top; r < top + rows; ++r)
        for (int32_t c = left; c < left + cols; ++c) b.set(r, c);
    return b;
}

// Ink between radii inner and outer about (cr, cc).
inline Bitmap& ring(Bitmap& b, double cr, double cc, double inner, double outer) {
    for (int32_t r = 0; r < b.rows; ++r)
        for (int32_t c = 0; c < b.cols; ++c) {
            const double d = std::hypot(r - cr, c - cc);
            if (d >= inner && d <= outer) b.set(r, c);
        }
    return b;
}

// Rows of text, '#' ink.
inline Bitmap from_rows(const std::vector<std::string>& rows) {
    Bitmap b(int32_t(rows.size()), int32_t(rows.empty() ? 0 : rows[0].size()));
    for (int32_t r = 0; r < b.rows; ++r)
        for (int32_t c = 0; c < b.cols; ++c) b.set(r, c, rows[size_t(r)][size_t(c)] == '#');
    return b;
}

// Connected regions of pixels whose ink equals value; 8-connected when
// eight, else 4-connected. With border_free, regions touching the border
// are not counted.
inline int count_regions(const Bitmap& b, bool value, bool eight, bool border_free) {
    std::vector<uint8_t> seen(b.ink.size(), 0);
    int count = 0;
    for (int32_t r0 = 0; r0 < b.rows; ++r0)
        for (int32_t c0 = 0; c0 < b.cols; ++c0) {
            if (b.at(r0, c0) != value || seen[size_t(r0 * b.cols + c0)]) continue;
            bool touches = false;
            std::vector<std::pair<int32_t, int32_t>> stack{{r0, c0}};
            seen[size_t(r0 * b.cols + c0)] = 1;
            while (!stack.empty()) {
                const auto [r, c] = stack.back();
                stack.pop_back();
                touches = touches || r == 0 || c == 0 || r == b.rows - 1 || c == b.cols - 1;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        if ((dr == 0 && dc == 0) || (!eight && dr != 0 && dc != 0)) continue;
                        const int32_t nr = r + dr, nc = c + dc;
                        if (!b.inside(nr, nc) || b.at(nr, nc) != value) continue;
                        if (seen[size_t(nr * b.cols + nc)]) continue;
                        seen[size_t(nr * b.cols + nc)] = 1;
                        stack.emplace_back(nr, nc);
                    }
            }
            if (!border_free || !touches) ++count;
        }
    return count;
}

inline int ink_components(const Bitmap& b) {
    return count_regions(b, true, true, false);
}
inline int holes(const Bitmap& b) {
    return count_regions(b, false, false, true);
}

}  // namespace match::test
