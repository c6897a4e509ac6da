// mksupport's spacing of the support points: the spacing chosen (as given,
// or calibrated for all characters or for each), then the points placed
// along each skeleton, with one row of figures per character.
#pragma once

#include <cstdint>
#include <vector>

#include "templates/support_settings.h"
#include "templates/template_set.h"

namespace match::mksupport {

// One character's figures: its points, its samples and points per sample.
struct Row {
    char32_t c;
    double spacing;
    int32_t points, samples;
    float ratio;                 // against the character drawn at the frame size
    std::vector<float> against;  // against each given frame labelled c
};

std::vector<double> choose_spacing(const Settings& s, const TemplateSet& t,
                                   const AgainstFrames& against);

// Places each character's points at its spacing into points; throws for a
// template the programs cannot score.
std::vector<Row> place_points(const TemplateSet& t, const AgainstFrames& against,
                              const std::vector<double>& spacings,
                              std::vector<std::vector<GridPoint>>& points);

}  // namespace match::mksupport
