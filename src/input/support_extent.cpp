/*
 * Adds up the bytes each record takes, going by its count, and compares the running end with the
 * file's size.
 */
#include "input/support_extent.h"

#include <sys/stat.h>

#include <cstdint>

#include "state/capacities.h"

namespace match {

std::optional<int> support_records_held(std::FILE* in, std::span<const TemplateRecord> records) {
    struct stat st {};
    if (::fstat(::fileno(in), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto file_bytes = static_cast<int64_t>(st.st_size);
    int64_t offset = 0;
    int held = 0;
    for (const TemplateRecord& rec : records) {
        if (rec.count > kMaxSupport) return std::nullopt;
        if (rec.count < 0) break;
        // Two bytes of count and four per point: counts 3 and 1 end at bytes 14 and 20, so a
        // 19-byte file holds one.
        offset += 2 + 4 * static_cast<int64_t>(rec.count);
        if (offset > file_bytes) break;
        ++held;
    }
    return held;
}

}  // namespace match
