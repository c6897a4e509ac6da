/*
 * Finds, joins and cuts out boxes of ink, counts ink and makes quarter turns, visiting pixels one
 * by one. Boxes include their last row and column.
 */
#include "image/raster.h"

#include <algorithm>

namespace match {

Box ink_box(const Bitmap& b) {
    // Starts inside out, so the first ink pixel sets all four sides; a bottom still at -1 means no
    // ink was met.
    Box box{b.rows, b.cols, -1, -1};
    for (int32_t r = 0; r < b.rows; ++r) {
        for (int32_t c = 0; c < b.cols; ++c) {
            if (!b.at(r, c)) continue;
            box.top = std::min(box.top, r);
            box.bottom = std::max(box.bottom, r);
            box.left = std::min(box.left, c);
            box.right = std::max(box.right, c);
        }
    }
    return box.bottom < 0 ? Box{} : box;
}

Box box_union(const Box& a, const Box& b) {
    // An empty box still has coordinates, by default 0, 0, -1, -1, which would drag the union to
    // the top left corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Box{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
               std::max(a.right, b.right)};
}

Bitmap crop(const Bitmap& b, const Box& box) {
    Bitmap out(box.rows(), box.cols());
    for (int32_t r = 0; r < out.rows; ++r)
        for (int32_t c = 0; c < out.cols; ++c) out.set(r, c, b.at(box.top + r, box.left + c));
    return out;
}

int64_t ink_count(const Bitmap& b) {
    // Counts bytes equal to 1, so it relies on ink being stored as exactly 0 or 1.
    return std::count(b.ink.begin(), b.ink.end(), uint8_t{1});
}

Bitmap turned(const Bitmap& b, int degrees) {
    const int turn = ((degrees % 360) + 360) % 360;
    if (turn == 0) return b;
    const bool quarter = turn == 90 || turn == 270;
    // In a bitmap of 2 rows by 3 columns, pixel (0, 0) goes to (0, 1) at 90 degrees and to (2, 0)
    // at 270, both in 3 rows by 2.
    Bitmap out(quarter ? b.cols : b.rows, quarter ? b.rows : b.cols);
    for (int32_t r = 0; r < b.rows; ++r)
        for (int32_t c = 0; c < b.cols; ++c) {
            if (!b.at(r, c)) continue;
            if (turn == 90)
                out.set(c, b.rows - 1 - r);
            else if (turn == 180)
                out.set(b.rows - 1 - r, b.cols - 1 - c);
            else
                out.set(b.cols - 1 - c, r);
        }
    return out;
}

}  // namespace match
