#include "page/layout/column_gaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "page/layout/layout_params.h"

namespace match {
namespace {

struct Span {
    int32_t left = 0, right = -1;
    int32_t width() const { return right - left + 1; }
};

// The runs of ink across one strip, left to right, merged where they touch.
std::vector<Span> merged(std::vector<Span> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> out;
    for (const Span& r : runs) {
        if (!out.empty() && r.left <= out.back().right + 1)
            out.back().right = std::max(out.back().right, r.right);
        else
            out.push_back(r);
    }
    return out;
}

// The value at quantile q of v (0: the least).
int32_t quantile_at(std::vector<int32_t> v, double q) {
    if (v.empty()) return 0;
    const auto at = v.begin() + std::ptrdiff_t(double(v.size() - 1) * q);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// The width of the text on either side of column x of a strip: from the
// free span that holds x out to the next gap wider than `wide` (or the
// strip's end). x lies between two runs.
std::pair<int32_t, int32_t> side_widths(const std::vector<Span>& runs, int32_t x, int32_t wide) {
    size_t k = 0;  // the first run right of x
    while (k < runs.size() && runs[k].right < x) ++k;
    if (k == 0 || k == runs.size()) return {0, 0};
    size_t a = k - 1;
    while (a > 0 && runs[a].left - runs[a - 1].right - 1 < wide) --a;
    size_t b = k;
    while (b + 1 < runs.size() && runs[b + 1].left - runs[b].right - 1 < wide) ++b;
    return {runs[k - 1].right - runs[a].left + 1, runs[b].right - runs[k].left + 1};
}

// One column of cells followed down the strips while no ink covers it.
struct Segment {
    int32_t cell = 0;
    std::vector<size_t> parted;  // strips with ink on both sides of the cell
    size_t last = 0;             // the last strip with ink that it ran through
};

struct Strips {
    int32_t step = 1;
    std::vector<std::vector<Span>> runs;  // per strip, merged, left to right
};

// A line alone at the top of the page, or a short one alone at its foot,
// with paper across the page between it and the rest (a running head, a
// title, a page number): its strips are left out, so no gap runs up into
// it or down into it and it is read as a band of its own. (A line as wide
// as a column alone at the foot may be the last of its column.)
void clear_margin_lines(Strips& st, int32_t h) {
    const auto inked = [&](size_t s) { return !st.runs[s].empty(); };
    const size_t n = st.runs.size();
    const auto strips = [&](double letters) { return size_t(std::ceil(letters * h / st.step)); };
    const size_t line = strips(kMarginLine.value), apart = strips(kMarginGap.value);
    for (const bool top : {true, false}) {
        // The first (last) band of inked strips and the paper after (before) it.
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = top ? i : n - 1 - i;
        size_t k = 0;
        while (k < n && !inked(order[k])) ++k;
        const size_t from = k;
        while (k < n && inked(order[k])) ++k;
        const size_t band = k - from;
        while (k < n && !inked(order[k])) ++k;
        // The paper between is a strip more than the blank strips, give or
        // take one.
        if (band == 0 || band > line || k == n || k - from - band + 1 < apart) continue;
        // At the foot, a line as wide as a column may be a column's last.
        int32_t left = INT32_MAX, right = INT32_MIN;
        for (size_t i = from; i < from + band; ++i) {
            left = std::min(left, st.runs[order[i]].front().left);
            right = std::max(right, st.runs[order[i]].back().right);
        }
        if (!top && right - left + 1 >= kColumnWidth.value * h) continue;
        for (size_t i = from; i < from + band; ++i) st.runs[order[i]].clear();
    }
}

Strips strips_of(const PagePieces& p) {
    Strips st;
    st.step = std::max(1, p.typical_height / 2);
    int32_t last_row = 0;
    for (int32_t id : p.kept)
        last_row = std::max(last_row, p.map.components[size_t(id)].box.bottom);
    st.runs.resize(size_t(last_row / st.step + 1));
    for (int32_t id : p.kept) {
        const Box& b = p.map.components[size_t(id)].box;
        for (int32_t s = b.top / st.step; s <= b.bottom / st.step; ++s)
            st.runs[size_t(s)].push_back({b.left, b.right});
    }
    for (std::vector<Span>& r : st.runs) r = merged(std::move(r));
    clear_margin_lines(st, p.typical_height);
    return st;
}

// The runs of a strip and its neighbours above and below: about a line's
// height, so that a strip through the ascenders or descenders of a line
// alone (a few letters, far apart) counts the line's whole width.
std::vector<Span> line_runs(const Strips& st, size_t s) {
    std::vector<Span> runs = st.runs[s];
    if (s > 0) runs.insert(runs.end(), st.runs[s - 1].begin(), st.runs[s - 1].end());
    if (s + 1 < st.runs.size())
        runs.insert(runs.end(), st.runs[s + 1].begin(), st.runs[s + 1].end());
    return merged(std::move(runs));
}

// A segment's strips less a few at its start long before the rest (a
// running head's gap over a heading and the columns below), and as many at
// its end.
void trim(Segment& g, int32_t step, double apart) {
    const auto far = [&](size_t a, size_t b) { return double(b - a) * step > apart; };
    size_t from = 0;
    for (size_t i = 1; i < g.parted.size(); ++i)
        if (far(g.parted[i - 1], g.parted[i]) && i < size_t(kGutterLines.value)) from = i;
    g.parted.erase(g.parted.begin(), g.parted.begin() + std::ptrdiff_t(from));
    size_t to = g.parted.size();
    for (size_t i = g.parted.size(); i-- > 1;)
        if (far(g.parted[i - 1], g.parted[i]) && g.parted.size() - i < size_t(kGutterLines.value))
            to = i;
    g.parted.resize(to);
}

// The cells and strips of a river that make its gap. Of the cells that part
// ink in at least half as many strips as the best, the run of neighbouring
// cells at least `least` wide over which all stay free down the most strips
// (a letter at a column's edge that reaches into the gutter, a hyphen or a
// superscript, ends the cell beside it, not the gap; a running head's word
// spaces over an index's gutter do not lift the gap into the head).
struct Rows {
    int32_t lo = 0, hi = -1;  // cells
    size_t top = 0, bottom = 0, best = 0;
};

Rows gap_rows(const std::vector<Segment>& done, const std::vector<size_t>& river, int32_t least) {
    size_t best = river.front();
    for (size_t k : river)
        if (done[k].parted.size() > done[best].parted.size()) best = k;
    std::vector<size_t> cells;  // the best segment of each cell that parts enough
    for (size_t k : river) {
        const Segment& a = done[k];
        if (2 * a.parted.size() < done[best].parted.size()) continue;
        if (!cells.empty() && done[cells.back()].cell == a.cell) {
            if (a.parted.size() > done[cells.back()].parted.size()) cells.back() = k;
            continue;
        }
        cells.push_back(k);
    }
    std::sort(cells.begin(), cells.end(),
              [&](size_t a, size_t b) { return done[a].cell < done[b].cell; });
    Rows out;
    out.best = best;
    int64_t most = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        size_t top = 0, bottom = SIZE_MAX;
        for (size_t j = i; j < cells.size(); ++j) {
            const Segment& a = done[cells[j]];
            if (j > i && a.cell != done[cells[j - 1]].cell + 1) break;
            top = std::max(top, a.parted.front());
            bottom = std::min(bottom, a.last);
            if (bottom < top) break;
            const int32_t width = a.cell - done[cells[i]].cell + 1;
            const int64_t rows = int64_t(bottom - top);
            if (width < least || rows < most || (rows == most && width <= out.hi - out.lo + 1))
                continue;
            most = rows;
            out = Rows{done[cells[i]].cell, a.cell, top, bottom, best};
        }
    }
    return out;
}

}  // namespace

std::vector<ColumnGap> find_column_gaps(const PagePieces& p) {
    const int32_t h = p.typical_height;
    if (h <= 0 || p.kept.empty()) return {};
    const Strips st = strips_of(p);
    const int32_t cell = std::max(1, h / 4);
    int32_t last_col = 0;
    for (int32_t id : p.kept) last_col = std::max(last_col, p.map.components[size_t(id)].box.right);
    const size_t cells = size_t(last_col / cell + 1);
    // Each cell followed down the strips: a segment while no ink covers it.
    std::vector<Segment> open(cells), done;
    for (size_t c = 0; c < cells; ++c) open[c].cell = int32_t(c);
    std::vector<uint8_t> covered(cells);
    const auto settle = [&](Segment& g) {
        trim(g, st.step, kRiverBreak.value * h);
        if (g.parted.size() >= size_t(kGutterLines.value)) done.push_back(g);
        g.parted.clear();
    };
    for (size_t s = 0; s < st.runs.size(); ++s) {
        const std::vector<Span>& runs = st.runs[s];
        if (runs.empty()) continue;
        std::fill(covered.begin(), covered.end(), 0);
        for (const Span& r : runs)
            for (int32_t c = r.left / cell; c <= r.right / cell; ++c) covered[size_t(c)] = 1;
        const int32_t first = runs.front().left / cell, last = runs.back().right / cell;
        for (size_t c = 0; c < cells; ++c) {
            Segment& g = open[c];
            if (covered[c]) {
                settle(g);
                continue;
            }
            g.last = s;
            if (int32_t(c) > first && int32_t(c) < last) g.parted.push_back(s);
        }
    }
    for (Segment& g : open) settle(g);
    // Segments side by side over shared rows make one river; its best
    // segment is the one that parts ink in the most strips.
    std::sort(done.begin(), done.end(),
              [](const Segment& a, const Segment& b) { return a.cell < b.cell; });
    std::vector<ColumnGap> gaps;
    const int32_t least = int32_t(kGutterWidth.value * h);
    const int32_t wide = std::max(1, int32_t(2 * kRiverWidth.value * h));
    std::vector<bool> used(done.size(), false);
    for (size_t i = 0; i < done.size(); ++i) {
        if (used[i]) continue;
        std::vector<size_t> river{i};
        used[i] = true;
        for (size_t k = 0; k < river.size(); ++k) {
            const Segment& a = done[river[k]];
            for (size_t j = i + 1; j < done.size() && done[j].cell <= a.cell + 1; ++j) {
                if (used[j] || done[j].cell != a.cell + 1) continue;
                const Segment& b = done[j];
                if (b.parted.front() > a.last || a.parted.front() > b.last) continue;
                used[j] = true;
                river.push_back(j);
            }
        }
        const Rows r = gap_rows(done, river, std::max(1, least / cell));
        if (r.lo > r.hi) continue;
        // Less a strip at either end, which the ink of the lines across the
        // columns above or below may reach into.
        if (r.top + 2 > r.bottom) continue;
        const ColumnGap g{r.lo * cell, (r.hi + 1) * cell - 1, int32_t(r.top + 1) * st.step,
                          int32_t(r.bottom) * st.step - 1};
        const int32_t x = (g.left + g.right) / 2;
        std::vector<int32_t> lefts, rights;
        for (size_t s : done[r.best].parted) {
            if (s < r.top || s > r.bottom) continue;
            const auto [left, right] = side_widths(line_runs(st, s), x, wide);
            lefts.push_back(left);
            rights.push_back(right);
        }
        const double beside =
            std::min(quantile_at(lefts, 0.75), quantile_at(rights, 0.75)) / double(h);
        const bool columns =
            beside >= kColumnWidth.value ||
            (g.right - g.left + 1 >= kWideGutter.value * h && beside >= kNarrowColumn.value);
        if (columns) gaps.push_back(g);
    }
    return gaps;
}

bool crosses_gap(const ColumnGap& g, const Box& b) {
    return b.left < g.left && b.right > g.right;
}

bool beside_gap(const ColumnGap& g, const Box& b) {
    return std::min(g.bottom, b.bottom) >= std::max(g.top, b.top);
}

bool parted_by_gap(const std::vector<ColumnGap>& gaps, const Box& a, const Box& b) {
    for (const ColumnGap& g : gaps) {
        const int32_t mid = (g.left + g.right) / 2;
        const bool apart = (a.right < mid && b.left > mid) || (b.right < mid && a.left > mid);
        if (apart && (beside_gap(g, a) || beside_gap(g, b))) return true;
    }
    return false;
}

}  // namespace match
