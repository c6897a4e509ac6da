/*
 * Copies a caller's pixel buffer into a Leptonica image and passes it to grey_page_of, the step
 * that makes decoded images grey. The buffer is checked before it is read, and errors give its
 * name in place of a path, with page index 0.
 */
#include "image/pixel_page.h"

#include <stdexcept>

#include "image/page_file.h"

namespace match {
namespace {

void check(const PixelBuffer& p, const std::string& name) {
    const auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("pixels " + name + ": " + why);
    };
    if (p.data == nullptr) refuse("no data");
    if (p.channels != 1 && p.channels != 3 && p.channels != 4)
        refuse(std::to_string(p.channels) + " channels; 1 (grey), 3 (RGB) or 4 (RGBA) are read");
    if (p.width < 1 || p.height < 1)
        refuse(std::to_string(p.width) + " x " + std::to_string(p.height) + " pixels");
    // Width and channels must be known positive before these casts. An RGB row of 10 pixels needs
    // 30 bytes, so a stride of 32 passes with 2 bytes of padding.
    if (p.stride < size_t(p.width) * size_t(p.channels))
        refuse("a stride of " + std::to_string(p.stride) + " bytes, shorter than a row of " +
               std::to_string(size_t(p.width) * size_t(p.channels)));
    // Multiplied in 64 bits, as 100,000 x 100,000 would overflow 32.
    if (int64_t{p.width} * p.height > kMaxPagePixels.value)
        throw std::runtime_error(page_error_text(
            name, 0,
            std::to_string(p.width) + " x " + std::to_string(p.height) +
                " pixels, more than the limit of " + std::to_string(kMaxPagePixels.value)));
}

}  // namespace

PixHandle pixel_page(const PixelBuffer& p, const std::string& name) {
    check(p, name);
    PixHandle pix(pixCreate(p.width, p.height, p.channels == 1 ? 8 : 32));
    if (!pix) throw std::runtime_error(page_error_text(name, 0, "no memory for the image"));
    // Marks whether the fourth byte of a pixel is alpha.
    if (p.channels > 1) pixSetSpp(pix.get(), p.channels);
    l_uint32* out = pixGetData(pix.get());
    const l_int32 wpl = pixGetWpl(pix.get());
    for (int32_t r = 0; r < p.height; ++r) {
        const uint8_t* row = p.data + size_t(r) * p.stride;
        l_uint32* line = out + std::ptrdiff_t(r) * wpl;
        for (int32_t c = 0; c < p.width; ++c) {
            const uint8_t* s = row + size_t(c) * size_t(p.channels);
            if (p.channels == 1) {
                // The macro places the byte by the machine's word order, which a plain copy of the
                // row would not.
                SET_DATA_BYTE(line, c, s[0]);
                continue;
            }
            l_uint32 v = 0;
            composeRGBAPixel(s[0], s[1], s[2], p.channels == 4 ? s[3] : 255, &v);
            line[c] = v;
        }
    }
    return grey_page_of(std::move(pix), name, 0);
}

}  // namespace match
