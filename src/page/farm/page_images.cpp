/*
 * Copies a grey image out of Leptonica's layout into plain bytes and back again. The worker packs
 * with grey_image and the dealer unpacks with grey_pix; no image becomes an empty one and then
 * null again.
 */
#include "page/farm/page_images.h"

#include <leptonica/allheaders.h>

#include <cstddef>

namespace match {

GreyImage grey_image(PIX* grey) {
    GreyImage out;
    if (grey == nullptr || pixGetDepth(grey) != 8) return out;
    out.rows = pixGetHeight(grey);
    out.cols = pixGetWidth(grey);
    out.xres = pixGetXRes(grey);
    // Leptonica pads each row to whole 32-bit words, so rows are stepped by wpl and not by width:
    // 5 columns take 2 words.
    const l_int32 wpl = pixGetWpl(grey);
    const l_uint32* data = pixGetData(grey);
    out.levels.resize(size_t(out.rows) * size_t(out.cols));
    for (l_int32 r = 0; r < out.rows; ++r) {
        const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < out.cols; ++c)
            out.levels[size_t(r) * size_t(out.cols) + size_t(c)] =
                static_cast<uint8_t>(GET_DATA_BYTE(line, c));
    }
    return out;
}

PixHandle grey_pix(const GreyImage& image) {
    // The sizes come off the wire, so they have to match the bytes before the loops index by them.
    if (image.rows <= 0 || image.cols <= 0 ||
        image.levels.size() != size_t(image.rows) * size_t(image.cols))
        return nullptr;
    PixHandle pix(pixCreate(image.cols, image.rows, 8));
    if (!pix) return nullptr;
    pixSetXRes(pix.get(), image.xres);
    pixSetYRes(pix.get(), image.xres);
    const l_int32 wpl = pixGetWpl(pix.get());
    l_uint32* data = pixGetData(pix.get());
    for (l_int32 r = 0; r < image.rows; ++r) {
        l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < image.cols; ++c)
            SET_DATA_BYTE(line, c, image.levels[size_t(r) * size_t(image.cols) + size_t(c)]);
    }
    return pix;
}

}  // namespace match
