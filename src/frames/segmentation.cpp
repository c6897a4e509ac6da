/*
 * Cuts a binarised page into characters in reading order. Connected components pass through as
 * indices into the ComponentMap: specks are dropped, tall pieces form lines, small ones join the
 * nearest line, and pieces sharing columns within a line are merged. extract then copies each
 * group's pixels into its own glyph. The order of steps matters, since lines must exist before
 * small pieces can be assigned to them.
 */
#include "frames/segmentation.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "image/connected_components.h"
#include "image/quantile.h"

namespace match {
namespace {

// Box edges are inclusive, so a centre can fall on a half: rows 3 to 6 give 4.5. Hence the
// division by 2.0.
double centre_row(const Box& b) {
    return (b.top + b.bottom) / 2.0;
}
double centre_col(const Box& b) {
    return (b.left + b.right) / 2.0;
}

// Indices of the components kept after dropping specks.
std::vector<int32_t> kept_components(const ComponentMap& map, const SegmentOptions& options) {
    std::vector<int64_t> areas;
    for (const Component& c : map.components) areas.push_back(c.area);
    if (areas.empty()) return {};
    // A median area of 400 gives a limit of 8, while 60 gives 1 and is raised to 2, so lone pixels
    // go by default. An explicit 0 keeps everything.
    const int64_t min_area = options.min_area >= 0
                                 ? options.min_area
                                 : std::max<int64_t>(2, quantile_of(areas, 0.5) / 50);
    std::vector<int32_t> kept;
    for (size_t i = 0; i < map.components.size(); ++i)
        if (map.components[i].area >= min_area) kept.push_back(static_cast<int32_t>(i));
    return kept;
}

struct Line {
    int32_t top = 0, bottom = 0;
    std::vector<int32_t> members;
};

// Lines from the tall components, taken by centre row: a component belongs
// to the line so far when its centre lies within the line's rows or at
// least half of its own rows do.
std::vector<Line> lines_of_tall(const ComponentMap& map, std::vector<int32_t> tall) {
    // Sorting by centre lets each component be compared with the latest line alone, and leaves the
    // lines in top-to-bottom order.
    std::sort(tall.begin(), tall.end(), [&](int32_t a, int32_t b) {
        return centre_row(map.components[size_t(a)].box) <
               centre_row(map.components[size_t(b)].box);
    });
    std::vector<Line> lines;
    for (int32_t id : tall) {
        const Box& b = map.components[size_t(id)].box;
        // With a line ending at row 40, a piece on rows 30 to 51 has its centre at 40.5, but 11 of
        // its 22 rows reach into the line, so it joins. Rows 30 to 60 have 11 of 31 and start a
        // new line.
        const bool joins = !lines.empty() && (centre_row(b) <= lines.back().bottom ||
                                              2 * (lines.back().bottom - b.top + 1) >= b.rows());
        if (!joins) lines.push_back(Line{b.top, b.bottom, {}});
        Line& line = lines.back();
        line.top = std::min(line.top, b.top);
        line.bottom = std::max(line.bottom, b.bottom);
        line.members.push_back(id);
    }
    return lines;
}

// The line nearest to a small piece by rows; on a tie the lower line, since
// dots and accents sit above their letters.
size_t nearest_line(const std::vector<Line>& lines, const Box& b) {
    const double cr = centre_row(b);
    size_t best = 0;
    double best_gap = -1.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double gap = cr < lines[i].top      ? lines[i].top - cr
                           : cr > lines[i].bottom ? cr - lines[i].bottom
                                                  : 0.0;
        // The negative start accepts the first line, and <= lets a later, lower line win a tie:
        // between lines on rows 10 to 40 and 60 to 90, a piece centred on row 50 has a gap of 10
        // to both and goes to the second.
        if (best_gap < 0.0 || gap <= best_gap) {
            best = i;
            best_gap = gap;
        }
    }
    return best;
}

// Needs at least one kept component. The tallest piece then reaches the threshold, so there is a
// line for nearest_line to return.
std::vector<Line> group_into_lines(const ComponentMap& map, const std::vector<int32_t>& kept) {
    std::vector<int32_t> heights;
    heights.reserve(kept.size());
    for (int32_t id : kept) heights.push_back(map.components[size_t(id)].box.rows());
    // Letters, not dots: most pieces of a line of text are letters, so the
    // upper quartile of the heights is a letter's.
    const int32_t tall_from = std::max(1, quantile_of(heights, 0.75) * 2 / 5);
    std::vector<int32_t> tall, small;
    for (int32_t id : kept)
        (map.components[size_t(id)].box.rows() >= tall_from ? tall : small).push_back(id);
    std::vector<Line> lines = lines_of_tall(map, tall);
    // Small pieces join the members without stretching the line's rows, so the result does not
    // depend on the order in which they are assigned.
    for (int32_t id : small)
        lines[nearest_line(lines, map.components[size_t(id)].box)].members.push_back(id);
    return lines;
}

// Half of the narrower box must be shared. A dot on columns 11 to 13 over a stem on 10 to 14
// shares 3 of 3 and joins; columns 10 to 19 and 17 to 26 share 3 of 10 and stay apart. Boxes with
// a gap between them give zero or less.
bool overlap_in_columns(const Box& a, const Box& b) {
    const int32_t shared = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
    return shared * 2 >= std::min(a.cols(), b.cols());
}

// Follows parents to the entry that is its own parent, pointing entries at their grandparents on
// the way so that later searches are shorter. This is why a lookup takes parent by non-const
// reference.
int32_t find_root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// The characters of one line: groups of its components joined by column overlap.
std::vector<std::vector<int32_t>> characters_of_line(const ComponentMap& map, const Line& line) {
    const size_t n = line.members.size();
    std::vector<int32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    // The union-find works on positions in line.members, not component indices. Joining is
    // transitive: two pieces that share no columns still end up together when a third overlaps
    // both.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (overlap_in_columns(map.components[size_t(line.members[i])].box,
                                   map.components[size_t(line.members[j])].box))
                parent[size_t(find_root(parent, int32_t(i)))] = find_root(parent, int32_t(j));
        }
    }
    // One slot per possible root; the slots of positions that are not roots stay empty and are
    // erased below.
    std::vector<std::vector<int32_t>> groups(n);
    for (size_t i = 0; i < n; ++i)
        groups[size_t(find_root(parent, int32_t(i)))].push_back(line.members[i]);
    std::erase_if(groups, [](const auto& g) { return g.empty(); });
    return groups;
}

SegmentedCharacter extract(const ComponentMap& map, const std::vector<int32_t>& group,
                           int32_t line) {
    SegmentedCharacter ch;
    ch.line = line;
    for (int32_t id : group) ch.box = box_union(ch.box, map.components[size_t(id)].box);
    ch.glyph = Bitmap(ch.box.rows(), ch.box.cols());
    for (int32_t r = ch.box.top; r <= ch.box.bottom; ++r) {
        for (int32_t c = ch.box.left; c <= ch.box.right; ++c) {
            const int32_t l = map.label_at(r, c);
            // A character's box can also cover pixels of a neighbour or of a dropped speck, so
            // pixels are taken by component and not by box.
            if (l >= 0 && std::find(group.begin(), group.end(), l) != group.end())
                ch.glyph.set(r - ch.box.top, c - ch.box.left);
        }
    }
    return ch;
}

}  // namespace

std::vector<SegmentedCharacter> segment_characters(const Bitmap& page,
                                                   const SegmentOptions& options) {
    const ComponentMap map = connected_components(page);
    const std::vector<int32_t> kept = kept_components(map, options);
    if (kept.empty()) return {};
    // Checked before the grouping, whose pairwise comparisons within a line grow with the square
    // of its pieces.
    if (kept.size() > kMaxPieces)
        throw std::invalid_argument(
            std::to_string(kept.size()) + " pieces of ink, more than the limit of " +
            std::to_string(kMaxPieces) + " (noise? raise --min-area or change --threshold)");
    std::vector<SegmentedCharacter> out;
    const std::vector<Line> lines = group_into_lines(map, kept);
    for (size_t li = 0; li < lines.size(); ++li) {
        std::vector<SegmentedCharacter> row;
        for (const auto& group : characters_of_line(map, lines[li]))
            row.push_back(extract(map, group, static_cast<int32_t>(li)));
        // Groups come out in the order of their union-find roots, which says nothing about
        // position. Sorting by centre column gives reading order, and equal centres keep their
        // order.
        std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) {
            return centre_col(a.box) < centre_col(b.box);
        });
        for (auto& ch : row) out.push_back(std::move(ch));
    }
    return out;
}

}  // namespace match
