/*
 * Finds a narrow stem with a dot-sized bit of its left neighbour's ink above it, and puts i among
 * a character's candidates. The two steps are separate: the first only inspects labelled pixels,
 * the second only edits the candidate lists and leaves the reading itself alone.
 */
#include "page/marks/hook_dots.h"

#include <algorithm>
#include <cmath>

#include "page/layout/layout_params.h"
#include "page/marks/marks_params.h"

namespace match {

bool dot_in_neighbour(const PagePieces& pieces, const PageChar& left, const PageChar& stem,
                      const LineMetrics& m) {
    const double x = m.x_height;
    const Box& s = stem.box;
    if (x <= 0.0 || stem.pieces.size() != 1 || left.pieces.empty() || s.empty()) return false;
    const double base = m.baseline_at((s.left + s.right) / 2.0);
    const bool stem_like =
        s.cols() <= kStemWidth.value * x && base - s.top <= kStemHeight.value * x;
    if (!stem_like || left.box.right < s.left || left.box.top >= s.top) return false;
    // The neighbour's ink over the stem's columns, above its top.
    Box over;
    // Only the neighbour's own pieces count, and all their ink here goes into one box, so a stroke
    // running higher makes it too tall for a dot.
    for (int32_t r = left.box.top; r < s.top; ++r)
        for (int32_t c = s.left; c <= std::min(s.right, left.box.right); ++c)
            for (const int32_t id : left.pieces)
                if (pieces.map.label_at(r, c) == id) over = box_union(over, Box{r, c, r, c});
    // Rows grow downward: with the stem's top at 50, the ink must end by row 48.
    return !over.empty() && over.bottom < s.top - 1 && over.bottom < base - kDotAbove.value * x &&
           over.rows() <= kDotSize.value * x;
}

void offer_dotted_i(ReadChar& c) {
    if (c.ch == U'i' ||
        std::find(c.alternatives.begin(), c.alternatives.end(), U'i') != c.alternatives.end())
        return;
    // Taken before the insert, which changes the size; prices that don't match the candidates one
    // to one are left untouched.
    const bool priced = c.alternative_confidence.size() == c.alternatives.size();
    c.alternatives.insert(c.alternatives.begin(), U'i');
    if (priced)
        c.alternative_confidence.insert(
            c.alternative_confidence.begin(),
            static_cast<float>(static_cast<double>(c.confidence) * std::exp(-kHookDotNats.value)));
    // The cut takes the last candidates, not the new i in front.
    if (c.alternatives.size() > kAlternatives.value) {
        c.alternatives.resize(kAlternatives.value);
        if (priced) c.alternative_confidence.resize(kAlternatives.value);
    }
}

}  // namespace match
