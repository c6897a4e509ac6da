/*
 * Picks the connected components of a page that may be text, measured against a letter height
 * taken from the page itself. That height is estimated and corrected for specks first, because the
 * size tests depend on it. What passes them is then filtered by position for stray dots. Dropped
 * pieces stay in the component map; only the kept indices leave them out.
 */
#include "page/layout/page_pieces.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "image/quantile.h"
#include "page/layout/stray_dots.h"

namespace match {
namespace {

// A piece's height among the pieces that are neither specks nor long
// (kLetterHeightQuantile).
int32_t letter_height(const ComponentMap& map) {
    std::vector<int32_t> heights;
    for (const Component& c : map.components)
        if (c.area >= kLetterSampleArea.value && c.box.rows() >= kLetterSampleRows.value)
            heights.push_back(c.box.rows());
    // Zero means no piece was big enough to sample, and text_pieces then keeps nothing.
    if (heights.empty()) return 0;
    return std::max(1, quantile_of(heights, kLetterHeightQuantile.value));
}

bool is_speck(const Component& c, int32_t h) {
    // The area floor grows with the square of the height, in 64 bits so that h * h cannot
    // overflow.
    const int64_t min_area =
        std::max<int64_t>(kLeastPieceArea.value, int64_t{h} * h / kSpeckShare.value);
    return c.area < min_area ||
           (c.box.rows() < kLeastPieceSide.value && c.box.cols() < kLeastPieceSide.value);
}

bool is_rule(const Component& c, int32_t h) {
    const int32_t r = c.box.rows(), w = c.box.cols();
    // Whole-number halves: at h = 20 the bound is 11, so a rule is at most 10 pixels thick.
    return (w > kRuleLength.value * h && r < h / 2 + 1) ||
           (r > kUprightRuleLength.value * h && w < h / 2 + 1);
}

bool is_picture_or_border(const Component& c, const Bitmap& ink, int32_t h) {
    const Box& b = c.box;
    const bool huge = b.rows() > kPictureSize.value * h && b.cols() > kPictureSize.value * h;
    const bool at_edge =
        b.top == 0 || b.left == 0 || b.bottom == ink.rows - 1 || b.right == ink.cols - 1;
    // Touching the edge is not enough: the piece must also be long one way, while elsewhere it
    // must be large both ways.
    return huge || (at_edge &&
                    (b.rows() > kEdgePieceSize.value * h || b.cols() > kEdgePieceSize.value * h));
}

std::vector<int32_t> pieces_at(const ComponentMap& map, const Bitmap& ink, int32_t h) {
    std::vector<int32_t> kept;
    for (size_t i = 0; i < map.components.size(); ++i) {
        const Component& c = map.components[i];
        if (is_speck(c, h) || is_rule(c, h) || is_picture_or_border(c, ink, h)) continue;
        kept.push_back(static_cast<int32_t>(i));
    }
    return kept;
}

}  // namespace

// The pieces at the page's letter height (unless specks lowered it), less
// the specks (stray_dots.h).
PagePieces text_pieces(const Bitmap& ink) {
    PagePieces out;
    out.map = connected_components(ink);
    const int32_t h = speck_proof_height(out.map, letter_height(out.map));
    if (h == 0) return out;
    const std::vector<int32_t> kept = pieces_at(out.map, ink, h);
    const std::vector<int32_t> dirt = find_specks(out.map, kept, h);
    // Both lists must be ascending: pieces_at goes by index and find_specks sorts its result.
    std::set_difference(kept.begin(), kept.end(), dirt.begin(), dirt.end(),
                        std::back_inserter(out.kept));
    // Counted after the filters, so dropped specks do not use up the limit.
    if (out.kept.size() > kMaxPagePieces.value) {
        throw std::invalid_argument(
            std::to_string(out.kept.size()) + " pieces of ink, more than the limit of " +
            std::to_string(kMaxPagePieces.value) + " (noise? try --threshold)");
    }
    out.typical_height = h;
    return out;
}

}  // namespace match
