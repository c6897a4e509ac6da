#include "page/layout/text_blocks.h"

#include <algorithm>
#include <numeric>

#include "page/layout/layout_params.h"

namespace match {
namespace {

bool columns_overlap(const Box& a, const Box& b) {
    return std::min(a.right, b.right) >= std::max(a.left, b.left);
}

double line_height(const TextLine& l) {
    return std::max(1.0, l.metrics.cap_height);
}

// The block a line continues: the lowest block above it whose columns it
// overlaps, when the gap between them is a line gap.
int continued_block(const std::vector<TextBlock>& blocks, const TextLine& line) {
    int best = -1;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const TextLine& last = blocks[i].lines.back();
        if (!columns_overlap(last.box, line.box)) continue;
        if (best >= 0 && blocks[size_t(best)].lines.back().box.bottom > last.box.bottom) continue;
        best = static_cast<int>(i);
    }
    if (best < 0) return -1;
    const TextLine& last = blocks[size_t(best)].lines.back();
    const double gap = line.box.top - last.box.bottom;
    return gap <= kBlockGap.value * kCapsPerLine.value *
                       std::max(line_height(last), line_height(line))
               ? best
               : -1;
}

int32_t find_root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// Columns: blocks whose columns overlap, joined; each block's column label.
std::vector<int32_t> column_of(const std::vector<TextBlock>& blocks) {
    std::vector<int32_t> parent(blocks.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j)
            if (columns_overlap(blocks[i].box, blocks[j].box))
                parent[size_t(find_root(parent, int32_t(i)))] = find_root(parent, int32_t(j));
    std::vector<int32_t> root(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) root[i] = find_root(parent, int32_t(i));
    return root;
}

}  // namespace

std::vector<TextBlock> group_into_blocks(std::vector<TextLine> lines) {
    std::vector<TextBlock> blocks;
    for (TextLine& line : lines) {
        const int at = continued_block(blocks, line);
        if (at < 0) blocks.push_back(TextBlock{});
        TextBlock& b = at < 0 ? blocks.back() : blocks[size_t(at)];
        b.box = box_union(b.box, line.box);
        b.lines.push_back(std::move(line));
    }
    const std::vector<int32_t> column = column_of(blocks);
    std::vector<int32_t> column_left(blocks.size(), INT32_MAX);
    for (size_t i = 0; i < blocks.size(); ++i)
        column_left[size_t(column[i])] =
            std::min(column_left[size_t(column[i])], blocks[i].box.left);
    std::vector<size_t> order(blocks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int32_t ca = column_left[size_t(column[a])], cb = column_left[size_t(column[b])];
        if (ca != cb) return ca < cb;
        return blocks[a].box.top < blocks[b].box.top;
    });
    std::vector<TextBlock> out;
    out.reserve(order.size());
    for (size_t i : order) out.push_back(std::move(blocks[i]));
    return out;
}

}  // namespace match
