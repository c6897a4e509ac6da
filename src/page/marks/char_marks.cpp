#include "page/marks/char_marks.h"

#include <algorithm>
#include <vector>

#include "page/layout/char_geometry.h"
#include "page/layout/layout_glyph.h"

namespace match {
namespace {

bool is_dot(const CharPlace& p) {
    return p.rows <= 0.38 * p.x_height && p.cols <= 0.38 * p.x_height && p.rows <= 1.7 * p.cols &&
           p.cols <= 1.7 * p.rows;
}
bool near_base(const CharPlace& p) {
    return p.bottom > -0.15 * p.x_height && p.top < 0.45 * p.x_height;
}
bool is_comma(const CharPlace& p) {
    return p.rows <= 0.75 * p.x_height && p.cols <= 0.45 * p.x_height && p.rows >= p.cols &&
           p.top < 0.5 * p.x_height && p.bottom > 0.12 * p.x_height;
}
bool high_up(const CharPlace& p) {
    return p.top - p.rows > 0.5 * p.x_height && p.top > 0.75 * p.cap_height;
}

std::optional<char32_t> one_piece(const Bitmap& glyph, const CharPlace& p) {
    const double x = p.x_height;
    if (is_dot(p) && near_base(p)) return U'.';
    if (is_comma(p)) return U',';
    if (high_up(p) && p.rows <= 0.6 * x && p.cols <= 0.35 * x) return U'\'';
    const double mid = p.top - p.rows / 2.0;
    if (p.cols >= 1.3 * p.rows && p.rows <= 0.3 * x && mid > 0.15 * x && mid < 0.85 * x &&
        p.cols <= 1.3 * x)
        return U'-';
    const bool reaches_both = p.top > 0.85 * p.cap_height && p.bottom > 0.12 * x;
    if (reaches_both && p.cols <= 0.6 * x) {
        const ColumnDrift d = column_drift(glyph);
        if (p.cols <= 0.2 * x) return U'|';
        if (d.top - d.bottom > 0.3) return U'/';
        if (d.middle < d.top - 0.15 && d.middle < d.bottom - 0.15) return U'(';
        if (d.middle > d.top + 0.15 && d.middle > d.bottom + 0.15) return U')';
    }
    return std::nullopt;
}

std::optional<char32_t> two_pieces(const CharPlace& upper, const CharPlace& lower) {
    const double x = lower.x_height;
    if (!near_base(lower) && !is_comma(lower)) {
        const bool bars = upper.cols >= 1.5 * upper.rows && lower.cols >= 1.5 * lower.rows;
        return bars && upper.rows <= 0.3 * x ? std::optional<char32_t>(U'=') : std::nullopt;
    }
    if (is_dot(upper) && upper.top < 1.15 * x) return is_comma(lower) ? U';' : U':';
    if (!is_dot(lower)) return std::nullopt;
    if (upper.rows >= 0.5 * upper.cap_height)
        return upper.cols <= 0.3 * x ? std::optional<char32_t>(U'!')
                                     : std::optional<char32_t>(U'?');
    return std::nullopt;
}

}  // namespace

std::optional<char32_t> mark_of(const PagePieces& pieces, const PageChar& ch,
                                const LineMetrics& m) {
    if (m.x_height <= 0.0) return std::nullopt;
    if (ch.pieces.size() == 1) return one_piece(char_glyph(pieces, ch), place_of(ch.box, m));
    if (ch.pieces.size() != 2) return std::nullopt;
    Box a = pieces.map.components[size_t(ch.pieces[0])].box;
    Box b = pieces.map.components[size_t(ch.pieces[1])].box;
    if (a.top > b.top) std::swap(a, b);
    return two_pieces(place_of(a, m), place_of(b, m));
}

}  // namespace match
