#include "page/layout/column_gaps.h"

#include <algorithm>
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
    return st;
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
        size_t best = river.front();
        for (size_t k : river)
            if (done[k].parted.size() > done[best].parted.size()) best = k;
        // The gap: the cells that part ink in at least half as many strips
        // as the best, over the rows where all of them are free.
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        size_t top = 0, bottom = SIZE_MAX;
        for (size_t k : river) {
            if (2 * done[k].parted.size() < done[best].parted.size()) continue;
            lo = std::min(lo, done[k].cell);
            hi = std::max(hi, done[k].cell);
            top = std::max(top, done[k].parted.front());
            bottom = std::min(bottom, done[k].last);
        }
        // Less a strip at either end, which the ink of the lines across the
        // columns above or below may reach into.
        if (top + 2 > bottom) continue;
        const ColumnGap g{lo * cell, (hi + 1) * cell - 1, int32_t(top + 1) * st.step,
                          int32_t(bottom) * st.step - 1};
        if (g.right - g.left + 1 < least) continue;
        const int32_t x = (g.left + g.right) / 2;
        std::vector<int32_t> lefts, rights;
        for (size_t s : done[best].parted) {
            const auto [l, r] = side_widths(st.runs[s], x, wide);
            lefts.push_back(l);
            rights.push_back(r);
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
