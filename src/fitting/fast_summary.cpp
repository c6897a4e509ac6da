/*
 * Condenses a list of energies into three means: over the whole list, over about its largest third
 * and over about its largest tenth.
 */
#include "fitting/fast_summary.h"

#include <algorithm>
#include <functional>

namespace match {
namespace {

float running_mean(const float* values, int n) {
    float cell = 0.0f;
    for (int i = 0; i < n; ++i) cell = static_cast<float>(double{cell} + values[i]);
    return static_cast<float>(double{cell} / n);
}

void keep_largest(EnergyScratch& s, int count1, int count2) {
    float* const best = s.best_energy.data();
    int entering = 0;
    for (int i = 0; i < count1; ++i) {
        const float v = s.char_energy[static_cast<size_t>(i)];
        if (v > 0.0f) best[entering++] = v;
    }
    const int kept = std::min(entering, count2);
    std::partial_sort(best, best + kept, best + entering, std::greater<float>());
    // Zeros fill the places that too few positive values leave, since the means still divide by
    // the full counts.
    std::fill(best + kept, best + count2, 0.0f);
}

}  // namespace

EnergyTriple fast_summarise(EnergyScratch& s, int count1) {
    // For count1 = 25 this is 9 and count3 is 3, so the tenth's mean reads a prefix of the same
    // descending list.
    const int count2 = count1 / 3 + 1;
    const int count3 = count1 / 10 + 1;
    EnergyTriple out;
    out.mean = running_mean(s.char_energy.data(), count1);
    keep_largest(s, count1, count2);
    out.third = running_mean(s.best_energy.data(), count2);
    out.tenth = running_mean(s.best_energy.data(), count3);
    return out;
}

}  // namespace match
