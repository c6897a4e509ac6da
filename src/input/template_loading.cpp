/*
 * Turns a raw support record into the fitting state of one template. Control runs from
 * load_template through copying the points, the density test and, for templates that pass it,
 * preparation. The steps share the TemplateFit: the copying step leaves coordinate sums in the
 * centre fields, and preparation later divides them into means. Refusals travel back as return
 * values, while failing the density test is an ordinary outcome told through the accepted flag.
 */
#include "input/template_loading.h"

#include <algorithm>

#include "state/capacities.h"
#include "state/messages.h"

namespace match {

// A count of -1, read past the end of the file, passes here, since only the upper bound is tested.
LoadRefusal point_count_refusal(const TemplateRecord& rec, int char_no) {
    if (rec.count <= kMaxSupport) return std::nullopt;
    return failure(msg::too_many_points(char_no, rec.count, kMaxSupport));
}

LoadRefusal extent_refusal(int32_t width, int32_t height, int char_no) {
    if (width <= kMaxDimension && height <= kMaxDimension) return std::nullopt;
    return failure(msg::template_too_wide(char_no, std::max(width, height)));
}

// The extents as read_template_points and prepare_template find them.
LoadRefusal extent_refusal(const TemplateRecord& rec, int char_no) {
    // Differences are taken in 32 bits because two 16-bit coordinates can lie up to 65535 apart.
    // Rows 3 to 10 give a width of 8; a record without points measures 1 by 1.
    int16_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (size_t i = 0; i < rec.points.size(); ++i) {
        const auto [x, y] = rec.points[i];
        if (i == 0 || x > max_x) max_x = x;
        if (i == 0 || x < min_x) min_x = x;
        if (i == 0 || y > max_y) max_y = y;
        if (i == 0 || y < min_y) min_y = y;
    }
    return extent_refusal(int32_t{max_x} - min_x + 1, int32_t{max_y} - min_y + 1, char_no);
}

LoadRefusal read_template_points(const TemplateRecord& rec, int char_no, TemplateFit& t) {
    if (LoadRefusal r = point_count_refusal(rec, char_no)) return r;
    t.char_pixel_no = rec.count;
    t.char_center_x = t.char_center_y = 0.0f;
    t.char_min_x = t.char_max_x = t.char_min_y = t.char_max_y = 0;
    // Runs over the stored points, not the count, so a count of -1 copies nothing. The centre
    // fields hold plain sums when this returns.
    for (size_t i = 0; i < rec.points.size(); ++i) {
        const auto [x, y] = rec.points[i];
        t.char_center_x = static_cast<float>(double{t.char_center_x} + x);
        t.char_center_y = static_cast<float>(double{t.char_center_y} + y);
        t.char_support[i].pos_x = x;
        t.char_support[i].pos_y = y;
        // The first point seeds the box; otherwise the initial 0 would count as a coordinate and
        // rows 40 to 50 would measure 51 instead of 11.
        if (i == 0 || x > t.char_max_x) t.char_max_x = x;
        if (i == 0 || x < t.char_min_x) t.char_min_x = x;
        if (i == 0 || y > t.char_max_y) t.char_max_y = y;
        if (i == 0 || y < t.char_min_y) t.char_min_y = y;
    }
    return {};
}

namespace {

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
    // Must precede the narrowing casts: rows -20000 to 20000 give 40001, which an int16_t cannot
    // hold.
    if (LoadRefusal r = extent_refusal(width, height, char_no)) return r;
    t.char_width = static_cast<int16_t>(width);
    t.char_height = static_cast<int16_t>(height);
    Variant::set_char_scale(t);
    t.search_width = Variant::char_scale_x(t) / SearchFactor + 1;
    t.search_height = Variant::char_scale_y(t) / SearchFactor + 1;
    t.char_center_x = static_cast<float>(double{t.char_center_x} / t.char_pixel_no);
    t.char_center_y = static_cast<float>(double{t.char_center_y} / t.char_pixel_no);
    // Comes last because the weights are offsets from the mean divided by the scales, so both must
    // be final.
    initial_weight<Variant>(t);
    return {};
}

}  // namespace

template <class Variant>
LoadRefusal load_template(const TemplateRecord& rec, int char_no, int16_t pattern_no,
                          int16_t SearchFactor, TemplateFit& t, bool& accepted) {
    // Cleared first so that a refused point count leaves it false. A refusal from prepare_template
    // leaves it true, so the returned refusal has to be looked at before the flag.
    accepted = false;
    if (LoadRefusal r = read_template_points(rec, char_no, t)) return r;
    t.DensityRate = density_rate(t.char_pixel_no, pattern_no);
    if (!passes_density_test<Variant>(t.DensityRate)) return {};
    accepted = true;
    return prepare_template<Variant>(t, char_no, SearchFactor);
}

template LoadRefusal load_template<SingleScale>(const TemplateRecord&, int, int16_t, int16_t,
                                                TemplateFit&, bool&);
template LoadRefusal load_template<PerAxis>(const TemplateRecord&, int, int16_t, int16_t,
                                            TemplateFit&, bool&);

}  // namespace match
