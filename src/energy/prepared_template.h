// What the fast path knows about a template before it meets any frame: the
// fit's index of grid positions and update squares, and each point's
// nearest template neighbours for the topology energy. Built once per
// template from its support record and shared read-only by every fit of it.
#pragma once

#include <array>
#include <vector>

#include "energy/topology_energy.h"
#include "fitting/template_index.h"
#include "input/support_file.h"

namespace match {

struct PreparedTemplate {
    TemplateIndex index;
    std::vector<std::array<GridNeighbour, 4>> wanted;  // per point
};

// For a record of 1 to kMaxSupport points; an empty one otherwise.
PreparedTemplate prepare_template(const TemplateRecord& rec);

}  // namespace match
