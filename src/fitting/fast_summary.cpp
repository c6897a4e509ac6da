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

// A value goes before the first kept value it is strictly greater than; of
// equal values the one met first stays ahead.
void keep_largest(EnergyScratch& s, int count1, int count2) {
    float* const best = s.best_energy.data();
    float* const end = best + count2;
    std::fill(best, end, 0.0f);
    for (int i = 0; i < count1; ++i) {
        const float v = s.char_energy[static_cast<size_t>(i)];
        float* const at = std::upper_bound(best, end, v, std::greater<float>());
        if (at == end) continue;
        std::copy_backward(at, end - 1, end);
        *at = v;
    }
}

}  // namespace

EnergyTriple fast_summarise(EnergyScratch& s, int count1) {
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
