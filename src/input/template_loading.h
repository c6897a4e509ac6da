// Template loading: a support record becomes the current template of a fit.
// The density test decides whether it is worth fitting; an accepted template
// is measured, given its search window and normalised into the samples'
// frame. Instantiated for both variants in template_loading.cpp.
#pragma once

#include <cstdint>
#include <optional>

#include "input/support_file.h"
#include "state/stop.h"
#include "state/template_record.h"
#include "state/variant.h"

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

// Inline: a comparison, also made for every template when a frame is planned.
template <class Variant>
bool passes_density_test(float rate) {
    return rate >= Variant::kMinDensity && rate <= Variant::kMaxDensity;
}

// Whole loading step. Sets accepted; the template record is then ready to be
// plotted and, when accepted, fitted: measured, given its search window and
// normalised into the samples' frame. Refuses an extent that a 16-bit
// char_width or char_height cannot hold.
template <class Variant>
LoadRefusal load_template(const TemplateRecord& rec, int char_no, int16_t pattern_no,
                          int16_t SearchFactor, TemplateFit& t, bool& accepted);

extern template LoadRefusal load_template<SingleScale>(const TemplateRecord&, int, int16_t, int16_t,
                                                       TemplateFit&, bool&);
extern template LoadRefusal load_template<PerAxis>(const TemplateRecord&, int, int16_t, int16_t,
                                                   TemplateFit&, bool&);

}  // namespace match
