/*
 * Ranks the columns where a glyph's bitmap may be cut in two, and turns one such column, counted
 * from the left of the character's box, into two characters measured on the page's label map.
 */
#include "page/layout/glyph_cuts.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "page/layout/layout_params.h"

namespace match {
namespace {

// Only the character's own pieces count, so a neighbour's ink reaching into the window does not
// widen the box.
Box ink_within(const PagePieces& pieces, const PageChar& ch, const Box& window) {
    Box out;
    for (int32_t r = window.top; r <= window.bottom; ++r)
        for (int32_t c = window.left; c <= window.right; ++c) {
            const int32_t l = pieces.map.label_at(r, c);
            if (l >= 0 && std::find(ch.pieces.begin(), ch.pieces.end(), l) != ch.pieces.end())
                out = box_union(out, Box{r, c, r, c});
        }
    return out;
}

}  // namespace

std::vector<int32_t> cut_columns(const Bitmap& glyph) {
    const int32_t from = glyph.cols / kCutMargin.value,
                  to = glyph.cols - glyph.cols / kCutMargin.value;
    std::vector<int32_t> cols, ink;
    // A glyph 10 wide offers columns 2 to 7; the first and last columns are never offered, so one
    // under 3 wide gives no cut.
    for (int32_t c = std::max(1, from); c < std::min(glyph.cols - 1, to); ++c) {
        int32_t n = 0;
        for (int32_t r = 0; r < glyph.rows; ++r) n += glyph.at(r, c) ? 1 : 0;
        cols.push_back(c);
        ink.push_back(n);
    }
    std::vector<size_t> order(cols.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so of columns with equal ink the leftmost is tried first.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ink[a] < ink[b]; });
    std::vector<int32_t> out;
    for (size_t i : order) {
        // Cuts a column or two apart give the same pieces: keep the first.
        const bool near = std::any_of(out.begin(), out.end(), [&](int32_t c) {
            return std::abs(c - cols[i]) <= kCutSpacing.value;
        });
        if (!near) out.push_back(cols[i]);
        if (out.size() == kMaxCuts.value) break;
    }
    return out;
}

std::pair<PageChar, PageChar> split_at(const PagePieces& pieces, const PageChar& ch, int32_t col) {
    const Box& b = ch.box;
    const int32_t cut = b.left + col;
    // The cut column itself goes to the right part. Both parts keep the whole piece list, so only
    // their boxes tell them apart.
    PageChar left{ink_within(pieces, ch, Box{b.top, b.left, b.bottom, cut - 1}), ch.pieces};
    PageChar right{ink_within(pieces, ch, Box{b.top, cut, b.bottom, b.right}), ch.pieces};
    return {left, right};
}

}  // namespace match
