#include "page/layout/word_gaps.h"

#include <algorithm>
#include <cmath>

#include "page/layout/layout_params.h"

namespace match {
namespace {

// Otsu's split of the sorted values (the one with the largest between-group
// variance), cut at the geometric mean of the two groups' means: gaps grow
// by ratios (a letter's few pixels, a space's several), and an overhanging
// letter (r, f before a space) shortens a word gap more than a letter gap.
// 0 with fewer than two values.
double otsu_cut(std::vector<double> v) {
    if (v.size() < 2) return 0.0;
    std::sort(v.begin(), v.end());
    const double n = static_cast<double>(v.size());
    double total = 0.0;
    for (double x : v) total += x;
    double below = 0.0, best = -1.0, cut = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        below += v[i];
        const double nl = static_cast<double>(i + 1), nh = n - nl;
        const double lo = below / nl, hi = (total - below) / nh;
        const double between = nl * nh * (hi - lo) * (hi - lo);
        if (between > best) {
            best = between;
            cut = std::sqrt(std::max(lo, kLeastLetterGap.value) * hi);
        }
    }
    return cut;
}

}  // namespace

double word_gap_threshold(std::vector<double> gaps, double x_height) {
    // The gaps between a table's cells, or a running head and its page
    // number, part words but would draw the cut up to kMaxWordGap.
    std::erase_if(gaps, [&](double g) { return g > kCellGap.value * x_height; });
    const double lo = kMinWordGap.value * x_height, hi = kMaxWordGap.value * x_height;
    const bool two_groups = !gaps.empty() && *std::max_element(gaps.begin(), gaps.end()) >= lo &&
                            *std::min_element(gaps.begin(), gaps.end()) < lo;
    if (!two_groups) return (lo + hi) / 2.0;
    return std::clamp(otsu_cut(gaps), lo, hi);
}

std::vector<size_t> word_starts(std::span<const Box> chars, double x_height) {
    std::vector<size_t> starts;
    if (chars.empty()) return starts;
    std::vector<double> gaps;
    int32_t right = chars.front().right;
    for (size_t i = 1; i < chars.size(); ++i) {
        gaps.push_back(static_cast<double>(chars[i].left - right - 1));
        right = std::max(right, chars[i].right);
    }
    const double cut = word_gap_threshold(gaps, x_height);
    starts.push_back(0);
    for (size_t i = 0; i < gaps.size(); ++i)
        if (gaps[i] >= cut) starts.push_back(i + 1);
    return starts;
}

std::vector<size_t> word_starts(const TextLine& line) {
    std::vector<Box> boxes;
    boxes.reserve(line.chars.size());
    for (const PageChar& c : line.chars) boxes.push_back(c.box);
    return word_starts(boxes, line.metrics.x_height);
}

}  // namespace match
