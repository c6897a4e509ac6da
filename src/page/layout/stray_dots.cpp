#include "page/layout/stray_dots.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "image/quantile.h"
#include "page/layout/layout_params.h"

namespace match {
namespace {

constexpr size_t kMaxGridCells = size_t{1} << 20;

// The pieces of the page filed by the square cells of a letter height
// their boxes touch, to find a piece's neighbours without a page-wide scan.
class PieceGrid {
  public:
    // At most about kMaxGridCells cells, however small the cell asked for.
    PieceGrid(int32_t rows, int32_t cols, int32_t cell)
        : cell_(std::max({1, cell, least_cell(rows, cols)})),
          grid_rows_(rows / cell_ + 1),
          grid_cols_(cols / cell_ + 1),
          cells_(size_t(grid_rows_) * size_t(grid_cols_)) {}

    void add(int32_t id, const Box& b) {
        for (int32_t r = cell_of(b.top, grid_rows_); r <= cell_of(b.bottom, grid_rows_); ++r)
            for (int32_t c = cell_of(b.left, grid_cols_); c <= cell_of(b.right, grid_cols_); ++c)
                cells_[size_t(r) * size_t(grid_cols_) + size_t(c)].push_back(id);
    }

    // Whether any piece filed in the cells the area touches passes the test
    // (a piece in several cells may be tried more than once).
    template <class Test>
    bool any_near(const Box& area, Test test) const {
        for (int32_t r = cell_of(area.top, grid_rows_); r <= cell_of(area.bottom, grid_rows_); ++r)
            for (int32_t c = cell_of(area.left, grid_cols_); c <= cell_of(area.right, grid_cols_);
                 ++c)
                for (int32_t id : cells_[size_t(r) * size_t(grid_cols_) + size_t(c)])
                    if (test(id)) return true;
        return false;
    }

  private:
    static int32_t least_cell(int32_t rows, int32_t cols) {
        const double per_cell = double(rows) * double(cols) / double(kMaxGridCells);
        return static_cast<int32_t>(std::ceil(std::sqrt(per_cell)));
    }

    int32_t cell_of(int32_t at, int32_t count) const {
        return std::clamp(at / cell_, int32_t{0}, count - 1);
    }

    int32_t cell_, grid_rows_, grid_cols_;
    std::vector<std::vector<int32_t>> cells_;
};

Box grown(const Box& b, int32_t by) {
    return Box{b.top - by, b.left - by, b.bottom + by, b.right + by};
}

bool boxes_meet(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int32_t col_gap(const Box& a, const Box& b) {
    return std::max(a.left - b.right, b.left - a.right) - 1;
}

bool cols_shared(const Box& a, const Box& b) {
    return col_gap(a, b) < 0;
}

// The page's measures in pixels, from its letter height.
struct Measures {
    double tall, dot, foot, tail, reach, dot_gap, mark_gap, pitch;
};

Measures measures_at(int32_t h) {
    const double hd = h;
    return Measures{kTallShare.value * hd,  kSpeckSide.value * hd,  kMarkFoot.value * hd,
                    kCommaTail.value * hd,  kMarkReach.value * hd,  kDotGap.value * hd,
                    kMarkDotGap.value * hd, kLeaderPitch.value * hd};
}

struct Sorted {
    std::vector<int32_t> dots, larger;  // dot-sized pieces, and all others
};

Sorted sort_pieces(const ComponentMap& map, std::span<const int32_t> kept, const Measures& m) {
    Sorted s;
    for (int32_t id : kept) {
        const Box& b = map.components[size_t(id)].box;
        (b.rows() <= m.dot && b.cols() <= m.dot ? s.dots : s.larger).push_back(id);
    }
    return s;
}

// Whether piece id ends in a stem of about the dot's width next to it: in
// the first of the piece's rows (from its top when the dot is over it, from
// its bottom when under it) with ink in the dot's columns, the run of ink
// there is at most kDotStemWidth dots wide (a !'s stem; not the flat
// bottom of an l's or an n's serif).
bool stem_by(const ComponentMap& map, int32_t id, const Box& d, const Box& t, bool dot_over,
             int32_t reach) {
    const int32_t from = std::max(d.left, t.left), to = std::min(d.right, t.right);
    for (int32_t k = 0; k <= reach && k < t.rows(); ++k) {
        const int32_t r = dot_over ? t.top + k : t.bottom - k;
        for (int32_t c = from; c <= to; ++c) {
            if (map.label_at(r, c) != id) continue;
            int32_t left = c, right = c;
            while (left > t.left && map.label_at(r, left - 1) == id) --left;
            while (right < t.right && map.label_at(r, right + 1) == id) ++right;
            return right - left + 1 <= kDotStemWidth.value * d.cols();
        }
    }
    return false;
}

// A dot inside a larger piece's box (a broken letter's fragment), on a
// letter's baseline beside it (a comma, taller than wide, a little below
// it, but under no letter), near a letter's top (an i's dot, an accent),
// or under a stem (a ! or a ?).
bool placed_by_letters(const ComponentMap& map, const PieceGrid& larger, const Box& d,
                       const Measures& m) {
    const auto reach = static_cast<int32_t>(std::ceil(m.reach));
    const Box area{d.top - reach, d.left - reach, d.bottom + reach, d.right + reach};
    bool in_tail = false, under_letter = false;
    const bool placed = larger.any_near(area, [&](int32_t id) {
        const Box& t = map.components[size_t(id)].box;
        if (boxes_meet(t, d)) return true;
        if (t.rows() < m.tall) return false;
        const int32_t below = d.bottom - t.bottom;
        const bool beside = col_gap(d, t) <= m.reach;
        if (beside && std::abs(below) <= m.foot) return true;
        in_tail = in_tail || (beside && below > 0 && below <= m.tail && d.rows() > d.cols());
        under_letter =
            under_letter || (cols_shared(d, t) && d.top > t.bottom && d.top - t.bottom <= m.tail);
        const auto reach_rows = static_cast<int32_t>(m.dot_gap);
        if (!cols_shared(d, t)) return false;
        if (d.bottom < t.top && t.top - d.bottom - 1 <= m.dot_gap) return true;
        return d.top > t.bottom && d.top - t.bottom - 1 <= m.dot_gap &&
               stem_by(map, id, d, t, false, reach_rows);
    });
    return placed || (in_tail && !under_letter);
}

// A dot over a mark below it: the upper dot of a colon or a semicolon.
bool over_mark(const ComponentMap& map, std::span<const int32_t> marks, const Box& d,
               const Measures& m) {
    return std::any_of(marks.begin(), marks.end(), [&](int32_t id) {
        const Box& t = map.components[size_t(id)].box;
        return cols_shared(d, t) && d.bottom < t.top && t.top - d.bottom - 1 <= m.mark_gap;
    });
}

// Like dots in a row: their bottoms within kLeaderAlign of the lower's
// height (a pixel at least), of near sizes, near each other.
bool alike(const Box& a, const Box& b, const Measures& m) {
    const auto near_size = [](int32_t x, int32_t y) {
        return std::max(x, y) <= 2 * std::min(x, y);
    };
    const double align = std::max(1.0, kLeaderAlign.value * std::min(a.rows(), b.rows()));
    return std::abs(a.bottom - b.bottom) <= align && col_gap(a, b) <= m.pitch &&
           near_size(a.rows(), b.rows()) && near_size(a.cols(), b.cols());
}

int32_t find_root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// For each dot (by its place in dots), whether it is in a row of at least
// kLeaderDots like dots, each near the next: leaders, or an ellipsis.
std::vector<bool> in_rows_of_dots(const ComponentMap& map, std::span<const int32_t> dots,
                                  const PieceGrid& grid, const Measures& m) {
    const auto n = static_cast<int32_t>(dots.size());
    std::vector<int32_t> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    const auto pitch = static_cast<int32_t>(std::ceil(m.pitch));
    for (int32_t i = 0; i < n; ++i) {
        const Box& d = map.components[size_t(dots[size_t(i)])].box;
        grid.any_near(grown(d, pitch), [&](int32_t j) {
            if (j != i && alike(d, map.components[size_t(dots[size_t(j)])].box, m))
                parent[size_t(find_root(parent, i))] = find_root(parent, j);
            return false;
        });
    }
    std::vector<int32_t> size(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) ++size[size_t(find_root(parent, i))];
    std::vector<bool> in_row(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        in_row[size_t(i)] = size[size_t(find_root(parent, i))] >= kLeaderDots.value;
    return in_row;
}

}  // namespace

int32_t speck_proof_height(const ComponentMap& map, int32_t h) {
    std::vector<int32_t> heights;
    for (const Component& c : map.components)
        if (c.area >= kLetterSampleArea.value && c.box.rows() >= kLetterSampleRows.value &&
            c.box.rows() >= kLetterSampleShare.value * h)
            heights.push_back(c.box.rows());
    if (heights.empty()) return h;
    const int32_t above = quantile_of(heights, kLetterHeightQuantile.value);
    return above > kSpeckLowered.value * h ? above : h;
}

std::vector<int32_t> find_specks(const ComponentMap& map, std::span<const int32_t> kept,
                                 int32_t h) {
    if (h <= 0) return {};
    const Measures m = measures_at(h);
    const Sorted s = sort_pieces(map, kept, m);
    PieceGrid larger(map.rows, map.cols, h), dots(map.rows, map.cols, h);
    for (int32_t id : s.larger) larger.add(id, map.components[size_t(id)].box);
    for (size_t i = 0; i < s.dots.size(); ++i)
        dots.add(static_cast<int32_t>(i), map.components[size_t(s.dots[i])].box);
    // Marks other dots may sit over: the pieces too large to be dots but not
    // letter-sized, and the dots on a baseline.
    std::vector<bool> placed(s.dots.size());
    std::vector<int32_t> marks;
    for (int32_t id : s.larger)
        if (map.components[size_t(id)].box.rows() < m.tall) marks.push_back(id);
    for (size_t i = 0; i < s.dots.size(); ++i) {
        const Box& d = map.components[size_t(s.dots[i])].box;
        placed[i] = placed_by_letters(map, larger, d, m);
        if (placed[i]) marks.push_back(s.dots[i]);
    }
    PieceGrid mark_grid(map.rows, map.cols, h);
    for (size_t i = 0; i < marks.size(); ++i)
        mark_grid.add(static_cast<int32_t>(i), map.components[size_t(marks[i])].box);
    const std::vector<bool> in_row = in_rows_of_dots(map, s.dots, dots, m);
    std::vector<int32_t> specks;
    const auto gap = static_cast<int32_t>(std::ceil(m.mark_gap));
    for (size_t i = 0; i < s.dots.size(); ++i) {
        if (placed[i] || in_row[i]) continue;
        const Box& d = map.components[size_t(s.dots[i])].box;
        const bool over =
            mark_grid.any_near(Box{d.top, d.left, d.bottom + gap, d.right}, [&](int32_t j) {
                const int32_t id = marks[size_t(j)];
                return id != s.dots[i] && over_mark(map, std::span(&id, 1), d, m);
            });
        if (!over) specks.push_back(s.dots[i]);
    }
    std::sort(specks.begin(), specks.end());
    return specks;
}

}  // namespace match
