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

// Summarises scratch.char_energy[0 .. count1 - 1]; count1 is at least 1.
// Leaves the largest values, descending, in scratch.best_energy.
EnergyTriple summarise(EnergyScratch& scratch, int count1);

}  // namespace match
