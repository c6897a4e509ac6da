// Global energy: how far each support point travelled during the fit, from
// its normalised starting position to its fitted one, summarised.
// Instantiated for both variants in global_energy.cpp.
#pragma once

#include "energy/summary_step.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

// Each point's squared displacement into scratch.char_energy, in point order.
template <class Variant>
void global_values(const TemplateFit& t, EnergyScratch& scratch);

// Returns false (and writes nothing) for a template without points.
template <class Variant>
bool check_global_energy(const TemplateFit& t, EnergyScratch& scratch, EnergyTriple& out);

extern template void global_values<SingleScale>(const TemplateFit&, EnergyScratch&);
extern template void global_values<PerAxis>(const TemplateFit&, EnergyScratch&);
extern template bool check_global_energy<SingleScale>(const TemplateFit&, EnergyScratch&,
                                                      EnergyTriple&);
extern template bool check_global_energy<PerAxis>(const TemplateFit&, EnergyScratch&,
                                                  EnergyTriple&);

}  // namespace match
