/*
 * Prices each page without decoding it, then cuts the row of prices into chunks. The dealer calls
 * page_cost once per input and chunk_pages each time it deals, on the pages still left.
 */
#include "page/farm/page_costs.h"

#include <leptonica/allheaders.h>
#include <sys/stat.h>

#include <algorithm>

namespace match {

uint64_t page_cost(const ImageInput& input, bool pdf) {
    if (pdf) return kPdfPageCost;
    l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
    if (!input.bytes && pixReadHeader(input.name.c_str(), &format, &w, &h, &bps, &spp, &cmap) == 0)
        return uint64_t(std::max(w, 1)) * uint64_t(std::max(h, 1));
    // A header that cannot be read: a page as costly as its bytes, at least
    // one pixel (it is refused soon).
    struct stat st {};
    if (!input.bytes && ::stat(input.name.c_str(), &st) == 0)
        return std::max<uint64_t>(1, static_cast<uint64_t>(st.st_size));
    return 1;
}

size_t chunk_pages(std::span<const uint64_t> left, int threads, int all_threads) {
    if (left.empty()) return 0;
    // With 40 pages left and 4 of 16 threads, the share is 40 * 4 / (2 * 16) = 5 pages; with 3
    // left it is 0, which the clamp lifts to 1.
    const size_t share = left.size() * static_cast<size_t>(std::max(threads, 1)) /
                         (2 * static_cast<size_t>(std::max(all_threads, 1)));
    const size_t most = std::clamp<size_t>(share, 1, kMaxChunkPages);
    const uint64_t target = kCostPerThread * static_cast<uint64_t>(std::max(threads, 1));
    size_t n = 1;
    // The first page goes in whatever it costs, so a page dearer than the target still leaves,
    // alone.
    uint64_t cost = left[0];
    while (n < most && n < left.size() && cost + left[n] <= target) cost += left[n++];
    return n;
}

}  // namespace match
