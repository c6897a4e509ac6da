#include "page/layout/text_lines.h"

#include <algorithm>
#include <numeric>

#include "page/layout/column_gaps.h"
#include "page/layout/layout_params.h"

namespace match {
namespace {

struct Chain {
    Box box;
    Box recent;  // the last few letters: the rows the line runs at here
    std::vector<int32_t> tall, small;
};

int32_t row_overlap(const Box& a, const Box& b) {
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
}

const Box& box_of(const PagePieces& p, int32_t id) {
    return p.map.components[size_t(id)].box;
}

// The chain's end: the rows it runs at now, up to its last column.
Box chain_end(const Chain& c) {
    return Box{c.recent.top, c.box.left, c.recent.bottom, c.box.right};
}

// The chain a letter-sized piece continues, or -1: none across a column gap.
int best_chain(const std::vector<Chain>& chains, const Box& b, int32_t h,
               const std::vector<ColumnGap>& gaps) {
    int best = -1;
    int32_t best_overlap = 0;
    for (size_t i = 0; i < chains.size(); ++i) {
        const Chain& c = chains[i];
        if (b.left - c.box.right > kColumnGap.value * h) continue;
        if (!gaps.empty() && parted_by_gap(gaps, chain_end(c), b)) continue;
        const int32_t ov = row_overlap(c.recent, b);
        if (2 * ov < std::min(b.rows(), c.recent.rows())) continue;
        if (ov > best_overlap) {
            best = static_cast<int>(i);
            best_overlap = ov;
        }
    }
    return best;
}

std::vector<Chain> chain_tall(const PagePieces& p, std::vector<int32_t> tall,
                              const std::vector<ColumnGap>& gaps) {
    std::sort(tall.begin(), tall.end(),
              [&](int32_t a, int32_t b) { return box_of(p, a).left < box_of(p, b).left; });
    std::vector<Chain> chains;
    for (int32_t id : tall) {
        const Box& b = box_of(p, id);
        const int at = best_chain(chains, b, p.typical_height, gaps);
        if (at < 0) {
            chains.push_back(Chain{b, b, {id}, {}});
            continue;
        }
        Chain& c = chains[size_t(at)];
        c.box = box_union(c.box, b);
        // Forget rows the line left long ago, so a slope is followed.
        const Box prev = c.recent;
        c.recent = box_union(
            b, Box{(prev.top + b.top) / 2, b.left, (prev.bottom + b.bottom) / 2, b.right});
        c.tall.push_back(id);
    }
    return chains;
}

// The chain a small piece belongs to: one whose columns reach it, nearest by
// rows; a tie goes to the lower one, since dots and accents sit above their
// letters. -1 when none is within a letter's height.
int chain_for_small(const std::vector<Chain>& chains, const Box& b, int32_t h,
                    const std::vector<ColumnGap>& gaps) {
    int best = -1;
    double best_gap = 0.0;
    const double cr = (b.top + b.bottom) / 2.0;
    for (size_t i = 0; i < chains.size(); ++i) {
        const Box& c = chains[i].box;
        if (b.right < c.left - h || b.left > c.right + h) continue;
        const double gap = cr < c.top ? c.top - cr : cr > c.bottom ? cr - c.bottom : 0.0;
        if (gap > h) continue;
        if (!gaps.empty() && parted_by_gap(gaps, c, b)) continue;
        if (best < 0 || gap < best_gap ||
            (gap == best_gap && c.top > chains[size_t(best)].box.top)) {
            best = static_cast<int>(i);
            best_gap = gap;
        }
    }
    return best;
}

// Stacked pieces: they share at least half the columns of the narrower and
// hardly any rows (a dot over its stem, the two dots of a colon).
bool stacked(const Box& a, const Box& b) {
    const int32_t shared = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
    if (2 * shared < std::min(a.cols(), b.cols())) return false;
    return kStackedRows.value * std::max(0, row_overlap(a, b)) <= std::min(a.rows(), b.rows());
}

int32_t find_root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

std::vector<PageChar> characters(const PagePieces& p, std::vector<int32_t> members) {
    std::sort(members.begin(), members.end(),
              [&](int32_t a, int32_t b) { return box_of(p, a).left < box_of(p, b).left; });
    const size_t n = members.size();
    std::vector<int32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < n; ++i) {
        const Box& a = box_of(p, members[i]);
        for (size_t j = i + 1; j < n && box_of(p, members[j]).left <= a.right; ++j)
            if (stacked(a, box_of(p, members[j])))
                parent[size_t(find_root(parent, int32_t(i)))] = find_root(parent, int32_t(j));
    }
    std::vector<PageChar> groups(n);
    for (size_t i = 0; i < n; ++i) {
        PageChar& g = groups[size_t(find_root(parent, int32_t(i)))];
        g.box = box_union(g.box, box_of(p, members[i]));
        g.pieces.push_back(members[i]);
    }
    std::erase_if(groups, [](const PageChar& g) { return g.pieces.empty(); });
    std::sort(groups.begin(), groups.end(), [](const PageChar& a, const PageChar& b) {
        return a.box.left + a.box.right < b.box.left + b.box.right;
    });
    return groups;
}

// Chains of one row that no column gap parts (a table's cells, a running
// head and its page number), joined left to right into one chain; two
// column-wide chains side by side are columns all the same.
void join_rows(std::vector<Chain>& chains, const std::vector<ColumnGap>& gaps, int32_t h) {
    std::sort(chains.begin(), chains.end(),
              [](const Chain& a, const Chain& b) { return a.box.left < b.box.left; });
    std::vector<bool> gone(chains.size(), false);
    for (size_t i = 0; i < chains.size(); ++i) {
        if (gone[i]) continue;
        for (size_t j = i + 1; j < chains.size(); ++j) {
            if (gone[j]) continue;
            Chain& a = chains[i];
            const Chain& b = chains[j];
            if (b.box.left <= a.box.right || b.box.left - a.box.right > kRowGap.value * h) continue;
            const int32_t shorter = std::min(a.box.rows(), b.box.rows());
            const int32_t taller = std::max(a.box.rows(), b.box.rows());
            if (row_overlap(a.box, b.box) < kRowShare.value * shorter ||
                taller > kRowHeights.value * shorter)
                continue;
            // A row just above a column gap (the columns' first headings)
            // is parted by it too.
            const int32_t reach = int32_t(kRowReach.value * h);
            const Box above_a{a.box.top, a.box.left, a.box.bottom + reach, a.box.right};
            if (parted_by_gap(gaps, above_a, b.box)) continue;
            // Two lines of text side by side are columns, not cells.
            const double column = kColumnWidth.value * h;
            if (a.box.cols() >= column && b.box.cols() >= column) continue;
            a.box = box_union(a.box, b.box);
            a.recent = b.recent;
            a.tall.insert(a.tall.end(), b.tall.begin(), b.tall.end());
            a.small.insert(a.small.end(), b.small.begin(), b.small.end());
            gone[j] = true;
        }
    }
    std::vector<Chain> kept;
    for (size_t i = 0; i < chains.size(); ++i)
        if (!gone[i]) kept.push_back(std::move(chains[i]));
    chains = std::move(kept);
}

}  // namespace

std::vector<TextLine> find_lines(const PagePieces& p) {
    return find_lines(p, {}, false);
}

std::vector<TextLine> find_lines(const PagePieces& p, const std::vector<ColumnGap>& gaps,
                                 bool rows) {
    const int32_t h = p.typical_height;
    std::vector<int32_t> tall, small;
    for (int32_t id : p.kept)
        (box_of(p, id).rows() >= kTallShare.value * h ? tall : small).push_back(id);
    std::vector<Chain> chains = chain_tall(p, tall, gaps);
    for (int32_t id : small) {
        const int at = chain_for_small(chains, box_of(p, id), h, gaps);
        if (at >= 0) chains[size_t(at)].small.push_back(id);
    }
    if (rows) join_rows(chains, gaps, h);
    std::vector<TextLine> lines;
    for (Chain& c : chains) {
        std::vector<int32_t> members = c.tall;
        members.insert(members.end(), c.small.begin(), c.small.end());
        lines.push_back(line_of(p, std::move(members)));
    }
    std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
        return a.box.top + a.box.bottom < b.box.top + b.box.bottom;
    });
    return lines;
}

TextLine line_of(const PagePieces& p, std::vector<int32_t> members) {
    TextLine line;
    line.chars = characters(p, std::move(members));
    for (const PageChar& ch : line.chars) line.box = box_union(line.box, ch.box);
    return line;
}

}  // namespace match
