/*
 * Builds a template's position index and, from its points, the neighbour table that the topology
 * energy would otherwise search for again in every frame.
 */
#include "energy/prepared_template.h"

#include <memory>

#include "input/template_loading.h"

namespace match {

PreparedTemplate prepare_template(const TemplateRecord& rec) {
    PreparedTemplate pt;
    pt.index = build_template_index(rec);
    // Leaves wanted empty too.
    if (pt.index.points == 0) return pt;
    auto t = std::make_unique<TemplateFit>();
    read_template_points(rec, 0, *t);
    pt.wanted.resize(static_cast<size_t>(rec.count));
    for (int p = 0; p < rec.count; ++p)
        pt.wanted[static_cast<size_t>(p)] = template_neighbours(*t, p);
    return pt;
}

}  // namespace match
