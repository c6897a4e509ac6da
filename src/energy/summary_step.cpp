/*
 * Reduces a list of values to three means by way of a bounded, sorted list of the largest ones.
 */
#include "energy/summary_step.h"

namespace match {
namespace {

// The count2 largest values in descending order; of equal values the one
// met first stays ahead.
void keep_largest(EnergyScratch& s, int count1, int count2) {
    // Zeros fill the places that too few positive values leave open, and they count in the means.
    for (int j = 0; j < count2; ++j) s.best_energy[static_cast<size_t>(j)] = 0.0f;
    for (int i = 0; i < count1; ++i) {
        const float v = s.char_energy[static_cast<size_t>(i)];
        int j = 0;
        while (j < count2 && !(v > s.best_energy[static_cast<size_t>(j)])) ++j;
        if (j == count2) continue;
        // Shifting from the end makes room: 4 entering 5, 3, 0 moves the 3 down and gives 5, 4, 3.
        for (int k = count2 - 1; k > j; --k) {
            s.best_energy[static_cast<size_t>(k)] = s.best_energy[static_cast<size_t>(k - 1)];
        }
        s.best_energy[static_cast<size_t>(j)] = v;
    }
}

}  // namespace

float running_mean(const float* values, int n) {
    float cell = 0.0f;
    for (int i = 0; i < n; ++i) cell = static_cast<float>(double{cell} + values[i]);
    return static_cast<float>(double{cell} / n);
}

EnergyTriple summarise(EnergyScratch& s, int count1) {
    return summarise_with(s, count1, keep_largest);
}

}  // namespace match
