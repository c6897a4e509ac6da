/*
 * Fit energy, where lower is better, and width in x-heights decide whether a character merits
 * cutting.
 */
#include "page/characters/char_splitting.h"

namespace match {

float fit_energy(const CharRecognition& r) {
    const std::optional<float> e = best_fit_energy(r);
    // Nothing fitted thus counts as a poor fit in worth_splitting.
    return r.fitted && e ? *e : 1e9f;
}

bool worth_splitting(const PageChar& ch, const CharRecognition& r, const LineMetrics& m,
                     bool misplaced) {
    const bool poor =
        fit_energy(r) > kPoorFit.value && ch.box.cols() > kSplitWidth.value * m.x_height;
    // At x-height 20, poor needs over 18 columns, misplaced over 26.
    return (poor || (misplaced && ch.box.cols() > kPlacedSplitWidth.value * m.x_height)) &&
           ch.box.cols() >= kMinCutWidth.value;
}

bool worth_offering(const PageChar& ch, const CharRecognition& r, const LineMetrics& m) {
    // Unlike worth_splitting, an unfitted character is refused.
    return r.fitted && ch.box.cols() > kOfferWidth.value * m.x_height &&
           ch.box.cols() >= kMinCutWidth.value;
}

}  // namespace match
