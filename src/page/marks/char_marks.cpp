/*
 * Compares a character's size and place against its line's metrics and answers with a punctuation
 * mark, or nullopt to leave it undecided. The number of pieces picks the path: one piece runs
 * through a fixed order of shape tests, two are ordered by height and judged as a pair, and more
 * are refused. Tops count upward from the baseline and bottoms downward, so a positive bottom lies
 * below it.
 */
#include "page/marks/char_marks.h"

#include <algorithm>
#include <vector>

#include "page/layout/char_geometry.h"
#include "page/layout/layout_glyph.h"
#include "page/marks/marks_params.h"

namespace match {
namespace {

// Both sides are checked: at x-height 20, a 7 by 4 piece fits the 7.6 limit but fails the aspect,
// as 7 > 6.8.
bool is_dot(const CharPlace& p) {
    return p.rows <= kDotMaxSize.value * p.x_height && p.cols <= kDotMaxSize.value * p.x_height &&
           p.rows <= kDotMaxAspect.value * p.cols && p.cols <= kDotMaxAspect.value * p.rows;
}
bool near_base(const CharPlace& p) {
    return p.bottom > -kBaseMarkRise.value * p.x_height && p.top < kBaseMarkTop.value * p.x_height;
}
bool is_comma(const CharPlace& p) {
    return p.rows <= kCommaHeight.value * p.x_height && p.cols <= kCommaWidth.value * p.x_height &&
           p.rows >= p.cols && p.top < kCommaTop.value * p.x_height &&
           p.bottom > kCommaDescent.value * p.x_height;
}
// Top minus rows is the height of the piece's bottom over the baseline.
bool high_up(const CharPlace& p) {
    return p.top - p.rows > kHighMarkClear.value * p.x_height &&
           p.top > kHighMarkTop.value * p.cap_height;
}

std::optional<char32_t> one_piece(const Bitmap& glyph, const CharPlace& p) {
    const double x = p.x_height;
    // Goes before the comma test, which a small dot sunk below the baseline could also pass.
    if (is_dot(p) && near_base(p)) return U'.';
    if (is_comma(p)) return U',';
    if (high_up(p) && p.rows <= kQuoteHeight.value * x && p.cols <= kQuoteWidth.value * x)
        return U'\'';
    const double mid = p.top - p.rows / 2.0;
    if (p.cols >= kHyphenAspect.value * p.rows && p.rows <= kHyphenThickness.value * x &&
        mid > kHyphenLow.value * x && mid < kHyphenHigh.value * x &&
        p.cols <= kHyphenLength.value * x)
        return U'-';
    const bool reaches_both =
        p.top > kTallMarkTop.value * p.cap_height && p.bottom > kTallMarkDescent.value * x;
    if (reaches_both && p.cols <= kTallMarkWidth.value * x) {
        const ColumnDrift d = column_drift(glyph);
        const double bow = kBracketDrift.value;
        // Width decides before lean, and lean before bow. Ink at 0.6, 0.3, 0.6 from top to bottom
        // has no lean, and its middle is under 0.45, so it is an opening bracket.
        if (p.cols <= kBarWidth.value * x) return U'|';
        if (d.top - d.bottom > kSlashDrift.value) return U'/';
        if (d.middle < d.top - bow && d.middle < d.bottom - bow) return U'(';
        if (d.middle > d.top + bow && d.middle > d.bottom + bow) return U')';
    }
    return std::nullopt;
}

std::optional<char32_t> two_pieces(const CharPlace& upper, const CharPlace& lower) {
    const double x = lower.x_height;
    // The stem of an i rises past both low-top limits, so it lands here, fails as a bar and stays
    // undecided.
    if (!near_base(lower) && !is_comma(lower)) {
        const bool bars = upper.cols >= kBarAspect.value * upper.rows &&
                          lower.cols >= kBarAspect.value * lower.rows;
        return bars && upper.rows <= kBarThickness.value * x ? std::optional<char32_t>(U'=')
                                                             : std::nullopt;
    }
    if (is_dot(upper) && upper.top < kColonTop.value * x) return is_comma(lower) ? U';' : U':';
    if (!is_dot(lower)) return std::nullopt;
    if (upper.rows >= kStrokeHeight.value * upper.cap_height)
        return upper.cols <= kStrokeWidth.value * x ? std::optional<char32_t>(U'!')
                                                    : std::optional<char32_t>(U'?');
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> mark_of(const PagePieces& pieces, const PageChar& ch,
                                const LineMetrics& m) {
    // Every limit scales with the x-height, so without one nothing can be judged.
    if (m.x_height <= 0.0) return std::nullopt;
    if (ch.pieces.size() == 1) return one_piece(char_glyph(pieces, ch), place_of(ch.box, m));
    if (ch.pieces.size() != 2) return std::nullopt;
    Box a = pieces.map.components[size_t(ch.pieces[0])].box;
    Box b = pieces.map.components[size_t(ch.pieces[1])].box;
    // Pieces are not stored by height, and two_pieces needs the upper one first.
    if (a.top > b.top) std::swap(a, b);
    return two_pieces(place_of(a, m), place_of(b, m));
}

}  // namespace match
