/*
 * Decides whether two neighbouring characters are parts of one letter. Fit and geometry first show
 * whether a pair is worth trying, then the joined character's own recognition is compared with
 * that of its parts.
 */
#include "char_merging.h"

#include <algorithm>

#include "char_splitting.h"

namespace match {

bool worth_merging(const PageChar& a, const Recognised& ra, const PageChar& b, const Recognised& rb,
                   const LineMetrics& m) {
    // Lower energy is a better fit; one poorly fitting part is enough to go on.
    if (fit_energy(ra) <= kPoorFit && fit_energy(rb) <= kPoorFit) return false;
    // Blank columns between the boxes: right edge 10 and left edge 14 give 3. Overlapping boxes
    // give a negative gap.
    const int32_t gap = b.box.left - a.box.right - 1;
    if (gap > kMergeGap * m.x_height) return false;
    // A piece mostly under its neighbour is a letter tucked under a kern (fi, Ta).
    const int32_t narrower = std::min(a.box.cols(), b.box.cols());
    if (-gap > kMergeOverlap * narrower) return false;
    return box_union(a.box, b.box).cols() <= kMergeWidth * m.cap_height;
}

PageChar merged(const PageChar& a, const PageChar& b) {
    PageChar out{box_union(a.box, b.box), a.pieces};
    out.pieces.insert(out.pieces.end(), b.pieces.begin(), b.pieces.end());
    return out;
}

bool merge_fits_better(const Recognised& whole, const Recognised& ra, const Recognised& rb) {
    const float fit = fit_energy(whole);
    // The whole must fit acceptably in itself and also beat the better of its parts by the factor
    // kMergeGain.
    return fit <= kPoorFit && fit < kMergeGain * std::min(fit_energy(ra), fit_energy(rb));
}

}  // namespace match
