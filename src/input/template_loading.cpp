/*
 * Tests records against the limits on points and extent, and copies accepted points into the
 * template while summing coordinates and tracking the box. The centre fields hold plain sums until
 * prepare_template divides them by the point count.
 */
#include "input/template_loading.h"

#include <algorithm>

#include "state/messages.h"

namespace match {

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
    int16_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (size_t i = 0; i < rec.points.size(); ++i) {
        const auto [x, y] = rec.points[i];
        if (i == 0 || x > max_x) max_x = x;
        if (i == 0 || x < min_x) min_x = x;
        if (i == 0 || y > max_y) max_y = y;
        if (i == 0 || y < min_y) min_y = y;
    }
    // Kept in 32 bits: rows from -32768 to 32767 give 65536, beyond any 16-bit value.
    return extent_refusal(int32_t{max_x} - min_x + 1, int32_t{max_y} - min_y + 1, char_no);
}

LoadRefusal read_template_points(const TemplateRecord& rec, int char_no, TemplateFit& t) {
    // Must come before the copy, which indexes char_support with no other bound.
    if (LoadRefusal r = point_count_refusal(rec, char_no)) return r;
    // A missing record brings its count of -1 and no points, so the sums and the box stay 0.
    t.char_pixel_no = rec.count;
    t.char_center_x = t.char_center_y = 0.0f;
    t.char_min_x = t.char_max_x = t.char_min_y = t.char_max_y = 0;
    for (size_t i = 0; i < rec.points.size(); ++i) {
        const auto [x, y] = rec.points[i];
        t.char_center_x = static_cast<float>(double{t.char_center_x} + x);
        t.char_center_y = static_cast<float>(double{t.char_center_y} + y);
        t.char_support[i].pos_x = x;
        t.char_support[i].pos_y = y;
        // The first point sets all four bounds; with rows 5 and 9, a start from 0 would give a
        // minimum of 0.
        if (i == 0 || x > t.char_max_x) t.char_max_x = x;
        if (i == 0 || x < t.char_min_x) t.char_min_x = x;
        if (i == 0 || y > t.char_max_y) t.char_max_y = y;
        if (i == 0 || y < t.char_min_y) t.char_min_y = y;
    }
    return {};
}

}  // namespace match
