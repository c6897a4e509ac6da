/*
 * Measures each support point's travel by subtracting its starting place, the centred grid
 * position divided by the variant's character scale, from its fitted weight; check_global_energy
 * fills scratch.char_energy through global_values before summarise reads it.
 */
#include "energy/global_energy.h"

namespace match {

template <class Variant>
void global_values(const TemplateFit& t, EnergyScratch& scratch) {
    const double s1 = Variant::char_scale_x(t);
    const double s2 = Variant::char_scale_y(t);
    for (int i = 0; i < t.char_pixel_no; ++i) {
        const support_type& s = t.char_support[static_cast<size_t>(i)];
        // The starting weight is recomputed in double, not read back as its float rounding.
        const auto x = static_cast<float>(s.weight[0] - (s.pos_x - double{t.char_center_x}) / s1);
        const auto y = static_cast<float>(s.weight[1] - (s.pos_y - double{t.char_center_y}) / s2);
        // Differences of 0.5 and -0.25 store 0.25 + 0.0625 = 0.3125, a squared length with no root
        // taken.
        scratch.char_energy[static_cast<size_t>(i)] =
            static_cast<float>(double{x} * x + double{y} * y);
    }
}

template <class Variant>
bool check_global_energy(const TemplateFit& t, EnergyScratch& scratch, EnergyTriple& out) {
    // summarise needs at least one value, so an empty template returns before scratch is touched.
    if (t.char_pixel_no <= 0) return false;
    global_values<Variant>(t, scratch);
    out = summarise(scratch, t.char_pixel_no);
    return true;
}

template void global_values<SingleScale>(const TemplateFit&, EnergyScratch&);
template void global_values<PerAxis>(const TemplateFit&, EnergyScratch&);
template bool check_global_energy<SingleScale>(const TemplateFit&, EnergyScratch&, EnergyTriple&);
template bool check_global_energy<PerAxis>(const TemplateFit&, EnergyScratch&, EnergyTriple&);

}  // namespace match
