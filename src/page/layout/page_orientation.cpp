#include "page/layout/page_orientation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "page/layout/layout_params.h"
#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"

namespace match {
namespace {

// The gaps from the pieces to their nearest neighbours along the page's
// rows (across: beside it, its rows overlapping) or down its columns:
// how many pieces have one, and the median gap. Pieces further than
// kTurnNeighbourReach letter heights apart are no neighbours.
struct Gaps {
    size_t found = 0;
    double median = 0.0;
};

Gaps neighbour_gaps(std::vector<Box> boxes, bool across, int32_t height) {
    const auto start = [&](const Box& b) { return across ? b.left : b.top; };
    const auto end = [&](const Box& b) { return across ? b.right : b.bottom; };
    const auto lo = [&](const Box& b) { return across ? b.top : b.left; };
    const auto hi = [&](const Box& b) { return across ? b.bottom : b.right; };
    std::sort(boxes.begin(), boxes.end(),
              [&](const Box& a, const Box& b) { return start(a) < start(b); });
    const double reach = kTurnNeighbourReach.value * height;
    std::vector<double> gaps;
    for (size_t i = 0; i < boxes.size(); ++i) {
        double nearest = -1.0;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const double gap = start(boxes[j]) - end(boxes[i]) - 1;
            if (gap > reach) break;
            const int32_t overlap =
                std::min(hi(boxes[i]), hi(boxes[j])) - std::max(lo(boxes[i]), lo(boxes[j])) + 1;
            const int32_t shorter =
                std::min(hi(boxes[i]) - lo(boxes[i]), hi(boxes[j]) - lo(boxes[j])) + 1;
            if (gap >= 0.0 && 2 * overlap >= shorter && (nearest < 0.0 || gap < nearest))
                nearest = gap;
        }
        if (nearest >= 0.0) gaps.push_back(nearest);
    }
    if (gaps.empty()) return {};
    std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
    return {gaps.size(), gaps[gaps.size() / 2]};
}

// Whether the lines of text run down the page: most of its letters have
// a neighbour above or below them (a line across has few, its dots and
// accents), and stand nearer it than the one beside them.
bool lines_run_down(const Bitmap& ink) {
    const PagePieces pieces = text_pieces(ink);
    std::vector<Box> boxes;
    boxes.reserve(pieces.kept.size());
    for (int32_t id : pieces.kept) boxes.push_back(pieces.map.components[size_t(id)].box);
    if (boxes.size() < size_t(kLeastReachingLetters.value)) return false;
    const Gaps across = neighbour_gaps(boxes, true, pieces.typical_height);
    const Gaps down = neighbour_gaps(boxes, false, pieces.typical_height);
    if (2 * down.found < across.found) return false;
    return across.found == 0 || across.median > kQuarterTurnGap.value * std::max(down.median, 1.0);
}

// Letters rising above the x-height against letters hanging below the
// baseline, over the page's lines.
struct Reach {
    int rising = 0, hanging = 0;
};

Reach letter_reach(const Bitmap& ink) {
    Reach out;
    for (const TextBlock& b : find_layout(ink).blocks)
        for (const TextLine& l : b.lines) {
            const LineMetrics& m = l.metrics;
            if (m.x_height <= 0.0) continue;
            for (const PageChar& ch : l.chars) {
                const double middle = (ch.box.left + ch.box.right) / 2.0;
                const double base = m.baseline_at(middle);
                if (ch.box.top < base - kRisingReach.value * m.x_height) ++out.rising;
                if (ch.box.bottom + 0.5 > base + kHangingReach.value * m.x_height) ++out.hanging;
            }
        }
    return out;
}

}  // namespace

double upside_down_share(const Bitmap& ink) {
    const Reach r = letter_reach(ink);
    if (r.hanging + r.rising < kLeastReachingLetters.value) return 0.0;
    return (double(r.hanging) + 1.0) / (double(r.rising) + 1.0);
}

PageTurn page_turn(const Bitmap& ink) {
    if (ink.rows == 0 || ink.cols == 0) return PageTurn::upright;
    if (lines_run_down(ink)) return PageTurn::quarter;
    // Upside down: more hanging letters per rising one than the page shows
    // turned half round.
    const double share = upside_down_share(ink);
    if (share <= kSurelyUprightShare.value) return PageTurn::upright;
    const double turned_share = upside_down_share(turned(ink, 180));
    return share > kUpsideDownShare.value * turned_share ? PageTurn::upside_down
                                                         : PageTurn::upright;
}

}  // namespace match
