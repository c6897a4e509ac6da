#include "image/page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace match {
namespace {

std::runtime_error page_error(const std::string& path, int index, const std::string& why) {
    return std::runtime_error("page " + std::to_string(index + 1) + " of " + path + ": " + why);
}

void check_readable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        throw std::runtime_error("cannot open image " + path + ": " + std::strerror(errno));
    std::fclose(f);
}

int file_format(const std::string& path) {
    check_readable(path);
    l_int32 format = IFF_UNKNOWN;
    if (findFileFormat(path.c_str(), &format) != 0 || format == IFF_UNKNOWN)
        throw std::runtime_error("cannot read image " + path +
                                 ": not an image format that can be decoded");
    return format;
}

void check_size(const std::string& path, int index, int64_t w, int64_t h) {
    if (w * h > kMaxPagePixels.value) {
        throw page_error(path, index,
                         std::to_string(w) + " x " + std::to_string(h) +
                             " pixels, more than the limit of " +
                             std::to_string(kMaxPagePixels.value));
    }
}

// The page as 8-bit luminance, a transparent background made white.
PixHandle luminance(PixHandle pix) {
    if (pix && pixGetSpp(pix.get()) == 4) pix.reset(pixAlphaBlendUniform(pix.get(), 0xffffff00));
    if (pix) pix.reset(pixConvertTo8(pix.get(), 0));
    return pix;
}

PixHandle read_pix(const std::string& path, int index, int format) {
    if (L_FORMAT_IS_TIFF(format)) return PixHandle(pixReadTiff(path.c_str(), index));
    return PixHandle(pixRead(path.c_str()));
}

}  // namespace

std::string page_error_text(const std::string& path, int index, const std::string& why) {
    return "page " + std::to_string(index + 1) + " of " + path + ": " + why;
}

int count_pages(const std::string& path) {
    setMsgSeverity(L_SEVERITY_NONE);
    const int format = file_format(path);
    if (!L_FORMAT_IS_TIFF(format)) return 1;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        throw std::runtime_error("cannot open image " + path + ": " + std::strerror(errno));
    l_int32 n = 0;
    const bool ok = tiffGetCount(f, &n) == 0;
    std::fclose(f);
    if (!ok || n < 1)
        throw std::runtime_error("cannot read image " + path + ": no pages in the TIFF");
    return n;
}

PixHandle read_grey_page(const std::string& path, int index) {
    setMsgSeverity(L_SEVERITY_NONE);
    const int format = file_format(path);
    l_int32 hf = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
    if (index == 0 && pixReadHeader(path.c_str(), &hf, &w, &h, &bps, &spp, &cmap) == 0)
        check_size(path, index, w, h);
    PixHandle grey = luminance(read_pix(path, index, format));
    if (!grey) throw page_error(path, index, "the image cannot be decoded");
    check_size(path, index, pixGetWidth(grey.get()), pixGetHeight(grey.get()));
    return grey;
}

}  // namespace match
