#include "energy/fast_energy.h"

#include <algorithm>

namespace match {

int fast_topology_values(const TemplateFit& t, const PreparedTemplate& pt, FastEnergyScratch& s) {
    const TemplateIndex& ix = pt.index;
    s.grid.search(ix, s.mapped_coor.data(), s.fitted);
    int count1 = 0;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const auto& wanted = pt.wanted[static_cast<size_t>(p)];
        if (wanted[0].row == -1 && wanted[1].row == -1 && wanted[2].row == -1 &&
            wanted[3].row == -1)
            continue;  // no value from this point, whatever its fitted neighbours
        const auto& fitted = s.fitted[static_cast<size_t>(ix.position_of[static_cast<size_t>(p)])];
        for (size_t d = 0; d < 4; ++d) {
            if (wanted[d].row == -1) continue;
            s.lists.char_energy[static_cast<size_t>(count1++)] =
                neighbour_value(wanted[d], fitted[d]);
        }
    }
    return count1;
}

}  // namespace match
