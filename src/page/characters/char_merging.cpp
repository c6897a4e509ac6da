#include "page/characters/char_merging.h"

#include <algorithm>

#include "page/characters/char_splitting.h"
#include "page/characters/characters_params.h"

namespace match {

namespace {

// The glyph screen takes the character for a piece of one (or two run
// together).
bool piece_by_screen(const CharRecognition& r) {
    return static_cast<double>(r.not_one) > kScreenNotOne.value;
}

}  // namespace

bool worth_merging(const PageChar& a, const CharRecognition& ra, const PageChar& b,
                   const CharRecognition& rb, const LineMetrics& m) {
    if (fit_energy(ra) <= kPoorFit.value && fit_energy(rb) <= kPoorFit.value &&
        !piece_by_screen(ra) && !piece_by_screen(rb))
        return false;
    const int32_t gap = b.box.left - a.box.right - 1;
    if (gap > kMergeGap.value * m.x_height) return false;
    // A piece mostly under its neighbour is a letter tucked under a kern (fi, Ta).
    const int32_t narrower = std::min(a.box.cols(), b.box.cols());
    if (-gap > kMergeOverlap.value * narrower) return false;
    return box_union(a.box, b.box).cols() <= kMergeWidth.value * m.cap_height;
}

PageChar merged(const PageChar& a, const PageChar& b) {
    PageChar out{box_union(a.box, b.box), a.pieces};
    out.pieces.insert(out.pieces.end(), b.pieces.begin(), b.pieces.end());
    return out;
}

namespace {

// The probability of the first reading under a learned ranking; -1 without one.
float top_probability(const CharRecognition& r) {
    const auto& p = r.outcome.probabilities;
    return p.empty() ? -1.0f : p.front();
}

}  // namespace

bool merge_fits_better(const CharRecognition& whole, const CharRecognition& ra,
                       const CharRecognition& rb) {
    const float fit = fit_energy(whole);
    if (fit > kPoorFit.value) return false;
    if (fit < kMergeGain.value * std::min(fit_energy(ra), fit_energy(rb))) return true;
    // The screen takes a piece for a piece, and the union far more surely
    // for one character.
    if (whole.not_one >= 0.0f &&
        static_cast<double>(whole.not_one) < kScreenWholeShare.value * kScreenNotOne.value &&
        (piece_by_screen(ra) || piece_by_screen(rb)))
        return true;
    // A piece may be a fair stroke of some narrow letter (the stem of an a
    // read as I): then the union's reading must be the surer one instead.
    const float p = top_probability(whole);
    return p >= 0.0f && p > kMergeSurer.value + std::max(top_probability(ra), top_probability(rb));
}

}  // namespace match
