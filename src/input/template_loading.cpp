#include "input/template_loading.h"

namespace match {

LoadRefusal read_template_points(const TemplateRecord& rec, int char_no, TemplateFit& t) {
    if (rec.count > kMaxSupport) {
        return {"template " + std::to_string(char_no) + " has " + std::to_string(rec.count) +
                " support points; the limit is " + std::to_string(kMaxSupport) + "\n"};
    }
    t.char_pixel_no = rec.count;
    t.char_center_x = t.char_center_y = 0.0f;
    t.char_min_x = t.char_max_x = t.char_min_y = t.char_max_y = 0;
    for (size_t i = 0; i < rec.points.size(); ++i) {
        const auto [x, y] = rec.points[i];
        t.char_center_x = static_cast<float>(double{t.char_center_x} + x);
        t.char_center_y = static_cast<float>(double{t.char_center_y} + y);
        t.char_support[i].pos_x = x;
        t.char_support[i].pos_y = y;
        if (i == 0 || x > t.char_max_x) t.char_max_x = x;
        if (i == 0 || x < t.char_min_x) t.char_min_x = x;
        if (i == 0 || y > t.char_max_y) t.char_max_y = y;
        if (i == 0 || y < t.char_min_y) t.char_min_y = y;
    }
    return {};
}

}  // namespace match
