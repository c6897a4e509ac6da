/*
 * Pulls words off the stream one at a time, each record's count telling how many points follow it.
 */
#include "input/support_file.h"

#include "state/capacities.h"

namespace match {

int16_t read_word(std::FILE* in) {
    const int lo = std::fgetc(in);
    // The words 0xFF 0xFF also come out as -1, so callers cannot tell them from the end.
    if (lo == EOF) return -1;
    const int hi = std::fgetc(in);
    if (hi == EOF) return -1;
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

std::vector<TemplateRecord> read_support_records(std::FILE* in, int char_num) {
    std::rewind(in);
    std::vector<TemplateRecord> records(static_cast<size_t>(char_num > 0 ? char_num : 0));
    for (auto& rec : records) {
        rec.count = read_word(in);
        if (rec.count > kMaxSupport) break;  // loading stops here; later records are never reached
        for (int i = 0; i < rec.count; ++i) {
            // Two statements fix the order of the reads; as call arguments they could run in
            // either order.
            const int16_t x = read_word(in);
            const int16_t y = read_word(in);
            rec.points.emplace_back(x, y);
        }
    }
    return records;
}

}  // namespace match
