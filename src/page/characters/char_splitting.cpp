#include "page/characters/char_splitting.h"

namespace match {

float fit_energy(const CharRecognition& r) {
    if (!r.fitted || r.order.empty() || size_t(r.order.front()) >= r.outcome.templates.size())
        return 1e9f;
    return r.outcome.templates[size_t(r.order.front())].energy[0];
}

bool worth_splitting(const PageChar& ch, const CharRecognition& r, const LineMetrics& m,
                     bool misplaced) {
    const bool poor = fit_energy(r) > kPoorFit && ch.box.cols() > kSplitWidth * m.x_height;
    return (poor || (misplaced && ch.box.cols() > kPlacedSplitWidth * m.x_height)) &&
           ch.box.cols() >= 6;
}

bool worth_offering(const PageChar& ch, const CharRecognition& r, const LineMetrics& m) {
    return r.fitted && ch.box.cols() > kOfferWidth * m.x_height && ch.box.cols() >= 6;
}

}  // namespace match
