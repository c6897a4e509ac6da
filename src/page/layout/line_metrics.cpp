#include "page/layout/line_metrics.h"

#include <algorithm>
#include <cmath>

#include "page/layout/layout_params.h"

namespace match {
namespace {

double median_of(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

struct Point {
    double col = 0.0, row = 0.0;
};

// Least squares through the points; flat through their mean when they span
// too few columns to give a slope.
void fit_straight(std::span<const Point> pts, LineMetrics& m) {
    double sc = 0.0, sr = 0.0;
    for (const Point& p : pts) {
        sc += p.col;
        sr += p.row;
    }
    const double n = static_cast<double>(pts.size());
    const double mc = sc / n, mr = sr / n;
    double scc = 0.0, scr = 0.0;
    for (const Point& p : pts) {
        scc += (p.col - mc) * (p.col - mc);
        scr += (p.col - mc) * (p.row - mr);
    }
    m.slope = pts.size() >= kSlopePoints.value && scc > 0.0 ? scr / scc : 0.0;
    m.base0 = mr - m.slope * mc;
}

// The baseline: through the median bottom first, then refitted on the
// bottoms near it, which leaves out descenders (g, p, y) and marks.
void fit_baseline(std::span<const PageChar> tall, double h, LineMetrics& m) {
    std::vector<double> bottoms;
    for (const PageChar& c : tall) bottoms.push_back(c.box.bottom + 0.5);
    m.base0 = median_of(bottoms);
    m.slope = 0.0;
    for (int pass = 0; pass < kBaselinePasses.value; ++pass) {
        std::vector<Point> near;
        for (const PageChar& c : tall) {
            const double col = (c.box.left + c.box.right) / 2.0;
            if (std::fabs(c.box.bottom + 0.5 - m.baseline_at(col)) <= kBaselineReach.value * h)
                near.push_back({col, c.box.bottom + 0.5});
        }
        if (near.empty()) return;
        fit_straight(near, m);
    }
}

// Two means of the heights (the smallest and the largest to start); the
// heights show two levels when the lower is well below the upper.
FittedMetrics split_heights(std::vector<double> heights, LineMetrics m) {
    std::sort(heights.begin(), heights.end());
    double lo = heights.front(), hi = heights.back();
    for (int it = 0; it < kHeightRounds.value; ++it) {
        double sl = 0.0, sh = 0.0;
        int nl = 0, nh = 0;
        for (double v : heights) {
            if (std::fabs(v - lo) <= std::fabs(v - hi)) {
                sl += v;
                ++nl;
            } else {
                sh += v;
                ++nh;
            }
        }
        if (nl > 0) lo = sl / nl;
        if (nh > 0) hi = sh / nh;
    }
    FittedMetrics f;
    f.two_heights = lo < kTwoHeights.value * hi;
    const double one = median_of(heights);
    m.x_height = f.two_heights ? lo : one;
    m.cap_height = f.two_heights ? hi : one;
    f.metrics = m;
    return f;
}

// A character far taller than the line's letters (kTwoLines) takes no part
// in the fit.
void leave_out_two_line_pieces(std::vector<PageChar>& chars) {
    if (chars.empty()) return;
    std::vector<double> rows;
    rows.reserve(chars.size());
    for (const PageChar& c : chars) rows.push_back(c.box.rows());
    std::sort(rows.begin(), rows.end());
    const double upper = rows[(rows.size() * 3) / 4];
    std::erase_if(chars, [&](const PageChar& c) { return c.box.rows() > kTwoLines.value * upper; });
}

}  // namespace

FittedMetrics fit_line_metrics(std::span<const PageChar> chars, double tall_from) {
    std::vector<PageChar> tall;
    for (const PageChar& c : chars)
        if (c.box.rows() >= tall_from) tall.push_back(c);
    if (tall.empty()) tall.assign(chars.begin(), chars.end());
    leave_out_two_line_pieces(tall);
    FittedMetrics none;
    if (tall.empty()) return none;
    double h = 0.0;
    for (const PageChar& c : tall) h = std::max<double>(h, c.box.rows());
    LineMetrics m;
    fit_baseline(tall, h, m);
    std::vector<double> heights;
    for (const PageChar& c : tall) {
        const double above = m.baseline_at((c.box.left + c.box.right) / 2.0) - c.box.top;
        if (above > kLeastLetterReach.value * h) heights.push_back(above);
    }
    if (heights.empty()) heights.push_back(h);
    return split_heights(std::move(heights), m);
}

void fit_page_metrics(std::vector<TextLine>& lines, double tall_from) {
    std::vector<FittedMetrics> fitted;
    std::vector<double> ratios, caps;
    for (const TextLine& line : lines) {
        fitted.push_back(fit_line_metrics(line.chars, tall_from));
        const LineMetrics& m = fitted.back().metrics;
        if (!fitted.back().two_heights) continue;
        ratios.push_back(m.x_height / m.cap_height);
        caps.push_back(m.cap_height);
    }
    const double ratio = ratios.empty() ? kDefaultXToCap.value : median_of(ratios);
    const double cap = median_of(caps);
    for (size_t i = 0; i < lines.size(); ++i) {
        LineMetrics m = fitted[i].metrics;
        if (!fitted[i].two_heights) {
            // One level: capitals when it is nearer the page's cap height
            // than its x-height (or when the page gives neither).
            const double one = m.cap_height;
            const bool caps_level =
                cap <= 0.0 || std::fabs(one - cap) <= std::fabs(one - cap * ratio);
            m.cap_height = caps_level ? one : one / ratio;
            m.x_height = caps_level ? one * ratio : one;
        }
        lines[i].metrics = m;
    }
}

}  // namespace match
