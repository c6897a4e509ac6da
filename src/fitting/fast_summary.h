// The summary step of the energies, with the same three figures bit for bit:
// the running sums are the same float additions in the same order, and the
// largest values are kept by the same insertion, its place found by binary
// search, since the kept list is always in descending order.
#pragma once

#include "energy/summary_step.h"
#include "state/template_record.h"

namespace match {

// Summarises scratch.char_energy[0 .. count1 - 1]; count1 is at least 1.
EnergyTriple fast_summarise(EnergyScratch& scratch, int count1);

}  // namespace match
