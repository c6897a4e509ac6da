/*
 * Measures a character's box against its line's baseline and heights, looks up the place a given
 * character should take, and compares the two. The box-only measurement is the base of the fuller
 * one, which adds the counters and the dot from the character's pieces. Thresholds scale with the
 * line's own x-height and cap height, so the test does not depend on the print size.
 */
#include "page/layout/char_geometry.h"

#include <string_view>
#include <utility>

#include "page/layout/char_counters.h"
#include "page/layout/layout_params.h"

namespace match {
namespace {

constexpr std::u32string_view kShortOnBase = U"acemnorsuvwxz";
constexpr std::u32string_view kShortBelow = U"gpqy";
constexpr std::u32string_view kTallOnBase = U"0123456789ABCDEFGHIKLMNOPRSTUVWXYZbdhkl";

bool in(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// The ink of one piece inside the character's box: a piece may be shared
// with the neighbours it was cut from.
Box piece_within(const PagePieces& pieces, int32_t id, const Box& box) {
    const Box& whole = pieces.map.components[size_t(id)].box;
    // Only the columns are compared; a piece within them keeps its full box, rows included.
    // Otherwise the box is rebuilt from the piece's labelled pixels inside the character.
    if (whole.left >= box.left && whole.right <= box.right) return whole;
    Box out;
    for (int32_t r = box.top; r <= box.bottom; ++r)
        for (int32_t c = box.left; c <= box.right; ++c)
            if (pieces.map.label_at(r, c) == id) out = box_union(out, Box{r, c, r, c});
    return out;
}

}  // namespace

CharPlace place_of(const Box& box, const LineMetrics& m) {
    // The baseline is taken at the box's middle column, since it may vary along the line.
    const double base = m.baseline_at((box.left + box.right) / 2.0);
    CharPlace p;
    p.top = base - box.top;
    // The half row puts the edge past the centre of the last ink row: with the baseline at 100, a
    // bottom row of 99 gives -0.5 and 100 gives 0.5.
    p.bottom = box.bottom + 0.5 - base;
    p.x_height = m.x_height;
    p.cap_height = m.cap_height;
    p.rows = box.rows();
    p.cols = box.cols();
    return p;
}

CharPlace place_of(const PagePieces& pieces, const PageChar& ch, const LineMetrics& m) {
    CharPlace p = place_of(ch.box, m);
    p.counters = counters_of(char_glyph(pieces, ch));
    // Only a character of exactly two pieces can be dotted; the swap makes a the upper one
    // whatever order they are stored in.
    if (ch.pieces.size() == 2) {
        Box a = piece_within(pieces, ch.pieces[0], ch.box);
        Box b = piece_within(pieces, ch.pieces[1], ch.box);
        if (a.top > b.top) std::swap(a, b);
        p.dot_above = a.rows() <= kDotSize.value * m.x_height &&
                      a.cols() <= kDotSize.value * m.x_height &&
                      b.rows() > kDottedStemRows.value * a.rows();
    }
    return p;
}

ExpectedPlace expected_place(char32_t c) {
    if (c == U'i') return {Reach::tall_top, Depth::on_base, true};
    if (c == U'j') return {Reach::tall_top, Depth::below_base, true};
    if (in(kShortOnBase, c)) return {Reach::short_top, Depth::on_base};
    if (in(kShortBelow, c)) return {Reach::short_top, Depth::below_base};
    if (in(kTallOnBase, c)) return {Reach::tall_top, Depth::on_base};
    // t reaches between the two heights; f, J and Q go below in some fonts.
    if (c == U'f' || c == U'J' || c == U'Q') return {Reach::tall_top, Depth::any};
    if (c == U't') return {Reach::any, Depth::on_base};
    // Any reach and any depth, but dotted stays false, so fits_place still turns down a character
    // measured with a dot.
    return {};
}

bool fits_place(const CharPlace& p, const ExpectedPlace& e) {
    const double x = p.x_height, cap = p.cap_height;
    // The limit lies a fraction of the way from x-height to cap height: for heights 10 and 14, a
    // fraction of 0.5 would put it at 12.
    const bool tall = p.top > x + kTallReach.value * (cap - x);
    const bool below = p.bottom > kDescent.value * x;
    if (e.reach == Reach::short_top && tall) return false;
    if (e.reach == Reach::tall_top && !tall) return false;
    if (e.depth == Depth::on_base && below) return false;
    if (e.depth == Depth::below_base && !below) return false;
    // The dot must agree both ways. A place measured from a box alone never has one, so i and j
    // cannot fit it.
    return e.dotted == p.dot_above;
}

}  // namespace match
