// Template loading: a support record becomes the current template of a fit.
// The density test decides whether it is worth fitting; an accepted template
// is measured, given its search window and normalised into the samples'
// frame (initial_weight).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "input/support_file.h"
#include "state/capacities.h"
#include "state/stop.h"
#include "state/template_record.h"

namespace match {

// Why a record cannot be loaded: the stop it brings; none when it can.
using LoadRefusal = std::optional<RunStop>;

// Why the record cannot be loaded at all (more points than a template
// holds); empty when it can.
LoadRefusal point_count_refusal(const TemplateRecord& rec, int char_no);

// Why the record, once it passes the density test, cannot be prepared (an
// extent beyond 16 bits); empty when it can.
LoadRefusal extent_refusal(int32_t width, int32_t height, int char_no);
LoadRefusal extent_refusal(const TemplateRecord& rec, int char_no);

// Copies the record's points into the template and computes the box from
// the points themselves (an empty template keeps a box of 0..0).
LoadRefusal read_template_points(const TemplateRecord& rec, int char_no, TemplateFit& t);

// Support points per sample, formed in double and stored as a float.
inline float density_rate(int16_t char_pixel_no, int16_t pattern_no) {
    return static_cast<float>(static_cast<double>(char_pixel_no) / pattern_no);
}

template <class Variant>
bool passes_density_test(float rate) {
    return rate >= Variant::kMinDensity && rate <= Variant::kMaxDensity;
}

template <class Variant>
void initial_weight(TemplateFit& t) {
    const double d0 = Variant::char_scale_x(t);
    const double d1 = Variant::char_scale_y(t);
    for (int i = 0; i < t.char_pixel_no; ++i) {
        support_type& s = t.char_support[static_cast<size_t>(i)];
        s.weight[0] = static_cast<float>((s.pos_x - double{t.char_center_x}) / d0);
        s.weight[1] = static_cast<float>((s.pos_y - double{t.char_center_y}) / d1);
    }
}

// Extents, search window, centroid and weights of an accepted template.
// Refuses an extent that a 16-bit char_width or char_height cannot hold.
template <class Variant>
LoadRefusal prepare_template(TemplateFit& t, int char_no, int16_t SearchFactor) {
    const int32_t width = int32_t{t.char_max_x} - t.char_min_x + 1;
    const int32_t height = int32_t{t.char_max_y} - t.char_min_y + 1;
    if (LoadRefusal r = extent_refusal(width, height, char_no)) return r;
    t.char_width = static_cast<int16_t>(width);
    t.char_height = static_cast<int16_t>(height);
    Variant::set_char_scale(t);
    t.search_width = Variant::char_scale_x(t) / SearchFactor + 1;
    t.search_height = Variant::char_scale_y(t) / SearchFactor + 1;
    t.char_center_x = static_cast<float>(double{t.char_center_x} / t.char_pixel_no);
    t.char_center_y = static_cast<float>(double{t.char_center_y} / t.char_pixel_no);
    initial_weight<Variant>(t);
    return {};
}

// Whole loading step. Sets accepted; the template record is then ready to be
// plotted and, when accepted, fitted.
template <class Variant>
LoadRefusal load_template(const TemplateRecord& rec, int char_no, int16_t pattern_no,
                          int16_t SearchFactor, TemplateFit& t, bool& accepted) {
    accepted = false;
    if (LoadRefusal r = read_template_points(rec, char_no, t)) return r;
    t.DensityRate = density_rate(t.char_pixel_no, pattern_no);
    if (!passes_density_test<Variant>(t.DensityRate)) return {};
    accepted = true;
    return prepare_template<Variant>(t, char_no, SearchFactor);
}

}  // namespace match
