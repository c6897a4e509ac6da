#include "page/layout/dotted_joins.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "page/layout/glyph_cuts.h"
#include "page/layout/layout_params.h"

namespace match {
namespace {

double centre_col(const Box& b) {
    return (b.left + b.right) / 2.0;
}

bool is_dot(const PageChar& ch, const LineMetrics& m) {
    const double x = m.x_height;
    const double base = m.baseline_at(centre_col(ch.box));
    return ch.pieces.size() == 1 && ch.box.rows() <= kDotSize.value * x &&
           ch.box.cols() <= kDotSize.value * x && ch.box.bottom < base - kDotAbove.value * x;
}

// Which of the glyph's columns hold ink in the middle of the x-height band
// (clear of the feet and serifs that join the letters).
std::vector<bool> stem_columns(const Bitmap& glyph, const Box& box, const LineMetrics& m) {
    const double base = m.baseline_at(centre_col(box)) - box.top;
    const auto top =
        std::max<int32_t>(0, static_cast<int32_t>(base - kStemBandTop.value * m.x_height));
    const auto bottom = std::min<int32_t>(
        glyph.rows - 1, static_cast<int32_t>(base - kStemBandBottom.value * m.x_height));
    std::vector<bool> out(size_t(glyph.cols), false);
    for (int32_t c = 0; c < glyph.cols; ++c)
        for (int32_t r = top; r <= bottom && !out[size_t(c)]; ++r) out[size_t(c)] = glyph.at(r, c);
    return out;
}

// The column of least ink in [from, to] (glyph columns), the nearest the
// middle of the range among equals (a foot shared by two letters is parted
// in the middle); none when the range is empty.
std::optional<int32_t> thinnest(const Bitmap& glyph, int32_t from, int32_t to) {
    std::optional<int32_t> best;
    int32_t least = 0, off = 0;
    for (int32_t c = from; c <= to; ++c) {
        int32_t n = 0;
        for (int32_t r = 0; r < glyph.rows; ++r) n += glyph.at(r, c) ? 1 : 0;
        const int32_t away = std::abs(2 * c - from - to);
        if (!best || n < least || (n == least && away < off)) {
            best = c;
            least = n;
            off = away;
        }
    }
    return best;
}

// The pieces of ch cut round the stem under the dot; empty when there is
// no stem there or nothing beside it.
std::vector<PageChar> cut_round_stem(const PagePieces& pieces, const PageChar& ch,
                                     const PageChar& dot, const LineMetrics& m) {
    const Bitmap glyph = char_glyph(pieces, ch);
    const std::vector<bool> stem = stem_columns(glyph, ch.box, m);
    const auto at = static_cast<int32_t>(centre_col(dot.box)) - ch.box.left;
    if (at <= 0 || at >= glyph.cols - 1 || !stem[size_t(at)]) return {};
    int32_t first = at, last = at;
    while (first > 0 && stem[size_t(first - 1)]) --first;
    while (last + 1 < glyph.cols && stem[size_t(last + 1)]) ++last;
    int32_t before = first - 1, after = last + 1;  // the strokes beside the stem
    while (before >= 0 && !stem[size_t(before)]) --before;
    while (after < glyph.cols && !stem[size_t(after)]) ++after;
    // A cut column starts the right-hand part.
    const auto left_cut = before >= 0 ? thinnest(glyph, before + 1, first - 1) : std::nullopt;
    const auto right_cut = after < glyph.cols ? thinnest(glyph, last + 1, after - 1) : std::nullopt;
    if (!left_cut && !right_cut) return {};
    std::vector<PageChar> out;
    PageChar rest = ch;
    if (left_cut) {
        auto [left, right] = split_at(pieces, ch, *left_cut);
        out.push_back(left);
        rest = right;
    }
    PageChar middle = rest;
    if (right_cut && !rest.box.empty()) {
        auto [left, right] = split_at(pieces, rest, ch.box.left + *right_cut - rest.box.left);
        middle = left;
        out.push_back(right);
    }
    middle.box = box_union(middle.box, dot.box);
    middle.pieces.insert(middle.pieces.end(), dot.pieces.begin(), dot.pieces.end());
    out.push_back(middle);
    std::erase_if(out, [](const PageChar& p) { return p.box.empty(); });
    return out;
}

// The wide character on the line whose columns hold the dot's centre.
std::optional<size_t> under(const TextLine& line, size_t dot, const LineMetrics& m) {
    const Box& d = line.chars[dot].box;
    const double cc = centre_col(d);
    for (size_t j = 0; j < line.chars.size(); ++j) {
        const Box& b = line.chars[j].box;
        const double base = m.baseline_at(centre_col(b));
        if (j != dot && line.chars[j].pieces.size() == 1 && b.left < cc && cc < b.right &&
            b.cols() >= kJoinedWidth.value * m.x_height && b.top <= d.bottom + m.x_height / 2 &&
            b.bottom >= base - kJoinedFoot.value * m.x_height)
            return j;
    }
    return std::nullopt;
}

// A character of a dot stacked over a wide piece, as the pair of them;
// none for any other.
std::optional<std::pair<PageChar, PageChar>> stacked_dot(const PagePieces& pieces,
                                                         const PageChar& ch, const LineMetrics& m) {
    if (ch.pieces.size() != 2) return std::nullopt;
    for (size_t k = 0; k < 2; ++k) {
        const PageChar dot{pieces.map.components[size_t(ch.pieces[k])].box, {ch.pieces[k]}};
        const PageChar rest{pieces.map.components[size_t(ch.pieces[1 - k])].box,
                            {ch.pieces[1 - k]}};
        if (is_dot(dot, m) && rest.box.cols() >= kJoinedWidth.value * m.x_height &&
            rest.box.top > dot.box.bottom)
            return std::pair{rest, dot};
    }
    return std::nullopt;
}

}  // namespace

void split_dotted_joins(const PagePieces& pieces, TextLine& line) {
    const LineMetrics& m = line.metrics;
    if (m.x_height <= 0.0) return;
    std::vector<PageChar> out;
    std::vector<bool> used(line.chars.size(), false);
    for (size_t i = 0; i < line.chars.size(); ++i) {
        if (used[i]) continue;
        std::vector<PageChar> parts;
        size_t other = i;
        if (const auto pair = stacked_dot(pieces, line.chars[i], m)) {
            parts = cut_round_stem(pieces, pair->first, pair->second, m);
        } else if (is_dot(line.chars[i], m)) {
            const auto j = under(line, i, m);
            if (!j || used[*j]) continue;
            other = *j;
            parts = cut_round_stem(pieces, line.chars[*j], line.chars[i], m);
        }
        if (parts.empty()) continue;
        used[i] = used[other] = true;
        out.insert(out.end(), parts.begin(), parts.end());
    }
    if (out.empty()) return;
    for (size_t i = 0; i < line.chars.size(); ++i)
        if (!used[i]) out.push_back(line.chars[i]);
    std::sort(out.begin(), out.end(), [](const PageChar& a, const PageChar& b) {
        return a.box.left + a.box.right < b.box.left + b.box.right;
    });
    line.chars = std::move(out);
}

}  // namespace match
