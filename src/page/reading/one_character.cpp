#include "page/reading/one_character.h"

#include <utility>
#include <vector>

#include "page/layout/layout_mode.h"
#include "page/layout/layout_params.h"
#include "page/model/model_params.h"
#include "page/reading/broken_letters.h"
#include "page/reading/char_readings.h"
#include "page/reading/first_reading.h"
#include "page/reading/reading_params.h"

namespace match {
namespace {

// The line a character of this box would stand on were it a capital, a
// letter of the x-height, or one with a descender.
std::vector<LineMetrics> heights_tried(const Box& box) {
    const double bottom = box.bottom + 0.5, h = bottom - box.top, ratio = kDefaultXToCap.value;
    const double descended_x = h / (1.0 + kOneCharDescent.value);
    return {
        {bottom, 0.0, h * ratio, h},
        {bottom, 0.0, h, h / ratio},
        {box.top + descended_x, 0.0, descended_x, descended_x / ratio},
    };
}

float confidence_of(const ReadPage& page) {
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words)
                for (const ReadChar& c : w.chars) return c.confidence;
    return 0.0f;
}

}  // namespace

ReadPage read_one_character(const Bitmap& ink, const PassContext& ctx) {
    const PageLayout layout = find_layout(ink, LayoutMode::character);
    if (layout.blocks.empty()) return choose_readings(first_reading(layout, ctx), ctx);
    const Box box = layout.blocks.front().lines.front().box;
    ReadPage best;
    float surest = -1.0f;
    for (const LineMetrics& m : heights_tried(box)) {
        PageLayout tried = layout;
        tried.blocks.front().lines.front().metrics = m;
        PageRecord record = first_reading(std::move(tried), ctx);
        if (ctx.settings.merge) mend_broken_letters(record, ctx);
        ReadPage page = choose_readings(record, ctx);
        const float c = confidence_of(page);
        if (c > surest) {
            surest = c;
            best = std::move(page);
        }
        // The heights are tried likeliest first: a reading sure enough to
        // stand as text is kept (the ranking is surer of a wrong letter in
        // a wrong height than its figures across heights would say).
        if (c >= kTextConfidence.value) break;
    }
    return best;
}

}  // namespace match
