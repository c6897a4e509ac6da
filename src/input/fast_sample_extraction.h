// Sample extraction on the fast path, with generate_pattern's results bit for
// bit: the same pixels met in the same raster order, so the same float sums
// and the same samples. Empty bytes are skipped whole, and the exclusion test
// reads the accepted samples from rows of 64-bit words: a few masked word
// tests instead of 120 pixel tests. Samples are accepted in raster order, so
// when a pixel is tested no row below it holds a sample yet and only the
// five rows above and its own are read. Instantiated for both variants in
// fast_sample_extraction.cpp.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "state/frame_record.h"
#include "state/variant.h"

namespace match {

// Calls visit(column) for the set pixels of one packed row within columns
// [from, to], left to right. Inline: the per-pixel step of both passes.
template <class Visit>
void for_each_set_pixel(const uint8_t* row, int32_t from, int32_t to, Visit&& visit) {
    for (int32_t b = from / 8; b <= to / 8; ++b) {
        unsigned byte = row[b];
        if (b == from / 8) byte &= 0xFFu >> (from % 8);
        if (b == to / 8) byte &= (0xFF00u >> (to % 8 + 1)) & 0xFFu;
        while (byte != 0) {
            const int bit = std::countl_zero(static_cast<uint8_t>(byte));  // 0 = leftmost
            visit(8 * b + bit);
            byte &= ~(0x80u >> bit);
        }
    }
}

// generate_pattern<Variant>, the same record and result.
template <class Variant>
int32_t fast_generate_pattern(const FrameGeometry& geo, std::span<const uint8_t> image,
                              FrameSamples& f);

extern template int32_t fast_generate_pattern<SingleScale>(const FrameGeometry&,
                                                           std::span<const uint8_t>, FrameSamples&);
extern template int32_t fast_generate_pattern<PerAxis>(const FrameGeometry&,
                                                       std::span<const uint8_t>, FrameSamples&);

}  // namespace match
