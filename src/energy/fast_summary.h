// The summary step of the energies, with the same three figures bit for bit:
// the running sums are the same float additions in the same order. The
// reference's bounded insertion into a list of count2 zeros keeps the
// count2 largest of the values and those zeros, in descending order; only a
// value above 0.0 can ever enter, so here only those are inserted, into a
// list of at most count2, and the rest of the list is zeros. Equal floats are the same
// bits, so their order among themselves changes nothing.
#pragma once

#include "energy/summary_step.h"
#include "state/template_record.h"

namespace match {

// Summarises scratch.char_energy[0 .. count1 - 1]; count1 is at least 1.
EnergyTriple fast_summarise(EnergyScratch& scratch, int count1);

}  // namespace match
