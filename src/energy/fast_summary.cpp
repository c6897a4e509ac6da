#include "energy/fast_summary.h"

#include <algorithm>
#include <functional>

namespace match {
namespace {

void keep_largest(EnergyScratch& s, int count1, int count2) {
    float* const best = s.best_energy.data();
    int entering = 0;
    for (int i = 0; i < count1; ++i) {
        const float v = s.char_energy[static_cast<size_t>(i)];
        if (v > 0.0f) best[entering++] = v;
    }
    const int kept = std::min(entering, count2);
    std::partial_sort(best, best + kept, best + entering, std::greater<float>());
    std::fill(best + kept, best + count2, 0.0f);
}

}  // namespace

EnergyTriple fast_summarise(EnergyScratch& s, int count1) {
    return summarise_with(s, count1, keep_largest);
}

}  // namespace match
