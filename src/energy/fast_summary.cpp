#include "energy/fast_summary.h"

#include <algorithm>

namespace match {
namespace {

// Each value above 0.0 inserted into the descending list of those kept,
// the smallest falling off once count2 are held; the rest are zeros.
void keep_largest(EnergyScratch& s, int count1, int count2) {
    float* const best = s.best_energy.data();
    int kept = 0;
    for (int i = 0; i < count1; ++i) {
        const float v = s.char_energy[static_cast<size_t>(i)];
        if (!(v > 0.0f) || (kept == count2 && !(v > best[kept - 1]))) continue;
        int j = kept < count2 ? kept++ : kept - 1;
        for (; j > 0 && best[j - 1] < v; --j) best[j] = best[j - 1];
        best[j] = v;
    }
    std::fill(best + kept, best + count2, 0.0f);
}

}  // namespace

EnergyTriple fast_summarise(EnergyScratch& s, int count1) {
    return summarise_with(s, count1, keep_largest);
}

}  // namespace match
