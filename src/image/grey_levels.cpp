/*
 * Copies the pixels out of Leptonica's 32-bit words into a packed array, leaving out the padding
 * at row ends; GET_DATA_BYTE allows for the machine's byte order.
 */
#include "image/grey_levels.h"

#include <cstddef>

namespace match {

std::vector<uint8_t> grey_levels(PIX* grey) {
    const l_int32 w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    const l_uint32* data = pixGetData(grey);
    for (l_int32 r = 0; r < h; ++r) {
        const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < w; ++c)
            out[size_t(r) * size_t(w) + size_t(c)] = GET_DATA_BYTE(line, c);
    }
    return out;
}

}  // namespace match
