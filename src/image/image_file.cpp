/*
 * Turns an image file into ink levels: the header is checked, the pixels are decoded and reduced
 * to 8-bit grey, then copied row by row, inverted unless the ink is light. The header comes first
 * so that an oversized image is refused before memory is spent on decoding it.
 */
#include "image/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "image/pix_handle.h"

namespace match {
namespace {

void check_header(const std::string& path) {
    // Opened only for the system's reason in errno when it fails; Leptonica opens the path again
    // by itself.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        throw std::runtime_error("cannot open image " + path + ": " + std::strerror(errno));
    std::fclose(f);
    l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
    if (pixReadHeader(path.c_str(), &format, &w, &h, &bps, &spp, &cmap) != 0)
        throw std::runtime_error("cannot read image " + path +
                                 ": not an image format that can be decoded");
    // Widened before multiplying: 50,000 x 50,000 is 2,500,000,000, too large for a signed 32-bit
    // product.
    const int64_t pixels = int64_t{w} * int64_t{h};
    if (pixels > kMaxImagePixels) {
        throw std::runtime_error("image " + path + " is " + std::to_string(w) + " x " +
                                 std::to_string(h) + " pixels, more than the limit of " +
                                 std::to_string(kMaxImagePixels));
    }
}

// The image as 8-bit luminance, a transparent background made white.
PixHandle luminance(PixHandle pix) {
    // Blended while the alpha channel is still there; a step that fails leaves a null handle,
    // which the caller reports.
    if (pixGetSpp(pix.get()) == 4) pix.reset(pixAlphaBlendUniform(pix.get(), 0xffffff00));
    if (pix) pix.reset(pixConvertTo8(pix.get(), 0));
    return pix;
}

}  // namespace

GrayImage read_ink_image(const std::string& path, bool light_ink) {
    setMsgSeverity(L_SEVERITY_NONE);
    check_header(path);
    PixHandle pix = luminance(PixHandle(pixRead(path.c_str())));
    if (!pix)
        throw std::runtime_error("cannot decode image " + path +
                                 ": this kind of image is not supported (an 8-bit PNG, PGM or "
                                 "TIFF is)");
    const l_int32 w = pixGetWidth(pix.get()), h = pixGetHeight(pix.get());
    const l_int32 wpl = pixGetWpl(pix.get());
    const l_uint32* data = pixGetData(pix.get());
    GrayImage out(h, w);
    for (l_int32 r = 0; r < h; ++r) {
        const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < w; ++c) {
            const auto lum = static_cast<uint8_t>(GET_DATA_BYTE(line, c));
            // Luminance 0 becomes ink 255 and 200 becomes 55; light ink keeps its luminance.
            out.level[size_t(r) * size_t(w) + size_t(c)] =
                light_ink ? lum : static_cast<uint8_t>(255 - lum);
        }
    }
    return out;
}

}  // namespace match
