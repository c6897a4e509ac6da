// The summary step: a list of values becomes its mean, the mean of its
// largest third and the mean of its largest tenth. Shared by the global and
// the topology energy.
#pragma once

#include <span>

#include "state/template_record.h"

namespace match {

struct EnergyTriple {
    float mean = 0.0f;   // all values
    float third = 0.0f;  // the count / 3 + 1 largest
    float tenth = 0.0f;  // the count / 10 + 1 largest
};

// Mean of values[0 .. n - 1], the running sum rounded to float after every addition.
float running_mean(const float* values, int n);

// The three figures of scratch.char_energy[0 .. count1 - 1] (count1 at least
// 1), once keep_largest(scratch, count1, count2) has put the count2 largest
// values, descending, into scratch.best_energy.
template <class KeepLargest>
EnergyTriple summarise_with(EnergyScratch& s, int count1, KeepLargest keep_largest) {
    const int count2 = count1 / 3 + 1;
    const int count3 = count1 / 10 + 1;
    EnergyTriple out;
    out.mean = running_mean(s.char_energy.data(), count1);
    keep_largest(s, count1, count2);
    out.third = running_mean(s.best_energy.data(), count2);
    out.tenth = running_mean(s.best_energy.data(), count3);
    return out;
}

// Summarises scratch.char_energy[0 .. count1 - 1]; count1 is at least 1.
// Leaves the largest values, descending, in scratch.best_energy.
EnergyTriple summarise(EnergyScratch& scratch, int count1);

}  // namespace match
