#include "page/layout/text_blocks.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "page/layout/layout_params.h"

namespace match {
namespace {

bool columns_overlap(const Box& a, const Box& b) {
    return std::min(a.right, b.right) >= std::max(a.left, b.left);
}

double line_height(const TextLine& l) {
    return std::max(1.0, l.metrics.cap_height);
}

// Where columns start or end between two lines: one runs across a column
// gap that the other stands beside.
bool column_edge(const std::vector<ColumnGap>& gaps, const Box& a, const Box& b) {
    for (const ColumnGap& g : gaps)
        if (crosses_gap(g, a) != crosses_gap(g, b) && (beside_gap(g, a) || beside_gap(g, b)))
            return true;
    return false;
}

// The block a line continues: the lowest block above it whose columns it
// overlaps, when the gap between them is a line gap and no column starts or
// ends between them.
int continued_block(const std::vector<TextBlock>& blocks, const TextLine& line,
                    const std::vector<ColumnGap>& gaps) {
    int best = -1;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const TextLine& last = blocks[i].lines.back();
        if (!columns_overlap(last.box, line.box)) continue;
        if (best >= 0 && blocks[size_t(best)].lines.back().box.bottom > last.box.bottom) continue;
        best = static_cast<int>(i);
    }
    if (best < 0) return -1;
    // The block's box, not its last line: a paragraph across the page whose
    // last line is short still runs across the gap of the columns below.
    const TextLine& last = blocks[size_t(best)].lines.back();
    if (column_edge(gaps, blocks[size_t(best)].box, line.box)) return -1;
    const double gap = line.box.top - last.box.bottom;
    return gap <= kBlockGap.value * kCapsPerLine.value *
                       std::max(line_height(last), line_height(line))
               ? best
               : -1;
}

// A cut across the page above the blocks `below`, unless a column gap runs
// on through the cut with a column beside it below (a column's paragraph
// ends level with its neighbour's); a line under the columns that runs
// across the gap (a footnote across the page) may be cut off.
bool cut_across(const std::vector<TextBlock>& blocks, std::span<const size_t> below,
                const std::vector<ColumnGap>& gaps, int32_t above, int32_t next) {
    for (const ColumnGap& g : gaps) {
        if (g.top > above || g.bottom < next) continue;
        for (size_t i : below) {
            const Box& b = blocks[i].box;
            if (b.top <= g.bottom && !crosses_gap(g, b)) return false;
        }
    }
    return true;
}

// The blocks split where nothing spans the cut: across the page (bands top
// to bottom) or down it (columns left to right); none when nothing parts.
std::vector<std::vector<size_t>> cut(const std::vector<TextBlock>& blocks, std::vector<size_t> ids,
                                     bool across, const std::vector<ColumnGap>& gaps) {
    const auto start = [&](size_t i) { return across ? blocks[i].box.top : blocks[i].box.left; };
    const auto end = [&](size_t i) { return across ? blocks[i].box.bottom : blocks[i].box.right; };
    std::stable_sort(ids.begin(), ids.end(),
                     [&](size_t a, size_t b) { return start(a) < start(b); });
    std::vector<std::vector<size_t>> parts(1);
    int32_t reach = end(ids.front());
    parts.back().push_back(ids.front());
    for (size_t k = 1; k < ids.size(); ++k) {
        const size_t i = ids[k];
        if (start(i) > reach &&
            (!across ||
             cut_across(blocks, std::span<const size_t>(ids).subspan(k), gaps, reach, start(i))))
            parts.emplace_back();
        parts.back().push_back(i);
        reach = std::max(reach, end(i));
    }
    return parts;
}

// The reading order: bands top to bottom, each band's columns left to
// right, each again cut while it parts; blocks that part neither way top
// to bottom.
void read_in_order(const std::vector<TextBlock>& blocks, const std::vector<size_t>& ids,
                   const std::vector<ColumnGap>& gaps, std::vector<size_t>& order) {
    if (ids.size() <= 1) {
        order.insert(order.end(), ids.begin(), ids.end());
        return;
    }
    for (const bool across : {true, false}) {
        std::vector<std::vector<size_t>> parts = cut(blocks, ids, across, gaps);
        if (parts.size() < 2) continue;
        for (const std::vector<size_t>& part : parts) read_in_order(blocks, part, gaps, order);
        return;
    }
    std::vector<size_t> rest = ids;
    std::stable_sort(rest.begin(), rest.end(),
                     [&](size_t a, size_t b) { return blocks[a].box.top < blocks[b].box.top; });
    order.insert(order.end(), rest.begin(), rest.end());
}

}  // namespace

std::vector<TextBlock> group_into_blocks(std::vector<TextLine> lines,
                                         const std::vector<ColumnGap>& gaps) {
    std::vector<TextBlock> blocks;
    for (TextLine& line : lines) {
        const int at = continued_block(blocks, line, gaps);
        if (at < 0) blocks.push_back(TextBlock{});
        TextBlock& b = at < 0 ? blocks.back() : blocks[size_t(at)];
        b.box = box_union(b.box, line.box);
        b.lines.push_back(std::move(line));
    }
    std::vector<size_t> ids(blocks.size()), order;
    std::iota(ids.begin(), ids.end(), 0);
    read_in_order(blocks, ids, gaps, order);
    std::vector<TextBlock> out;
    out.reserve(order.size());
    for (size_t i : order) out.push_back(std::move(blocks[i]));
    return out;
}

}  // namespace match
