// The support file and template loading: any bytes, any char_num, sample
// count and search_range. Reading never runs past the records it was asked
// for, reads the same twice, and every template either loads into a sane
// normalised shape or is refused with one line naming it.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "input/support_file.h"
#include "input/template_loading.h"
#include "state/capacities.h"
#include "state/variant.h"

namespace match::fuzz {
namespace {

void check_records(const std::vector<TemplateRecord>& records, int char_num) {
    require(static_cast<int>(records.size()) == char_num);
    bool stopped = false;  // a record past the limit ends the reading
    for (const TemplateRecord& rec : records) {
        if (stopped) {
            require(rec.count == -1 && rec.points.empty());
            continue;
        }
        if (rec.count > kMaxSupport) {
            require(rec.points.empty());
            stopped = true;
        } else {
            require(rec.points.size() == static_cast<size_t>(rec.count < 0 ? 0 : rec.count));
        }
    }
}

template <class Variant>
void check_loading(const TemplateRecord& rec, int char_no, int16_t pattern_no,
                   int16_t search_factor) {
    static TemplateFit t;
    bool accepted = true;
    const LoadRefusal refusal =
        load_template<Variant>(rec, char_no, pattern_no, search_factor, t, accepted);
    if (refusal) {
        const std::string& m = refusal->message;
        require(m.back() == '\n' && m.find('\n') == m.size() - 1);
        require(m.rfind("template " + std::to_string(char_no) + " ", 0) == 0);
        return;
    }
    require(rec.count <= kMaxSupport);
    const bool in_bounds =
        t.DensityRate >= Variant::kMinDensity && t.DensityRate <= Variant::kMaxDensity;
    require(accepted == in_bounds);
    if (!accepted) return;
    require(t.char_pixel_no == rec.count && rec.count > 0);
    require(t.char_width >= 1 && t.char_height >= 1);
    require(t.search_width >= 1 && t.search_height >= 1);
    for (int i = 0; i < t.char_pixel_no; ++i) {
        const support_type& s = t.char_support[static_cast<size_t>(i)];
        require(s.pos_x >= t.char_min_x && s.pos_x <= t.char_max_x);
        require(s.pos_y >= t.char_min_y && s.pos_y <= t.char_max_y);
        // Centred in its box and divided by at least the box's extent.
        require(std::fabs(s.weight[0]) <= 1.0f && std::fabs(s.weight[1]) <= 1.0f);
    }
}

}  // namespace
}  // namespace match::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace match;
    using namespace match::fuzz;
    ByteCursor in(data, size);
    const int char_num = 1 + in.byte() % kMaxTemplates;
    const auto pattern_no = static_cast<int16_t>(1 + in.word() % 2048);
    const auto search_factor = static_cast<int16_t>(1 + in.word() % kMaxDimension);
    const Stream file = memory_stream(in.rest());

    const std::vector<TemplateRecord> records = read_support_records(file.get(), char_num);
    check_records(records, char_num);
    const std::vector<TemplateRecord> again = read_support_records(file.get(), char_num);
    require(again.size() == records.size());
    for (size_t c = 0; c < records.size(); ++c) {
        require(again[c].count == records[c].count && again[c].points == records[c].points);
        check_loading<SingleScale>(records[c], static_cast<int>(c), pattern_no, search_factor);
        check_loading<PerAxis>(records[c], static_cast<int>(c), pattern_no, search_factor);
    }
    return 0;
}
