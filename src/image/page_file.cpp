#include "image/page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "image/pdf_pages.h"

namespace match {
namespace {

std::runtime_error page_error(const std::string& path, int index, const std::string& why) {
    return std::runtime_error(page_error_text(path, index, why));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The input as a stream Leptonica reads: the file, or its bytes.
File open_stream(const ImageInput& input) {
    File f(input.bytes
               ? fmemopen(const_cast<uint8_t*>(input.bytes->data()), input.bytes->size(), "rb")
               : std::fopen(input.name.c_str(), "rb"));
    if (!f)
        throw std::runtime_error("cannot open image " + input.name + ": " + std::strerror(errno));
    return f;
}

int file_format(const ImageInput& input) {
    l_int32 format = IFF_UNKNOWN;
    const File f = open_stream(input);
    if (findFileFormatStream(f.get(), &format) != 0 || format == IFF_UNKNOWN)
        throw std::runtime_error("cannot read image " + input.name +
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

PixHandle read_pix(const ImageInput& input, int index, int format) {
    if (input.bytes) {
        const std::vector<uint8_t>& b = *input.bytes;
        if (L_FORMAT_IS_TIFF(format)) return PixHandle(pixReadMemTiff(b.data(), b.size(), index));
        return PixHandle(pixReadMem(b.data(), b.size()));
    }
    if (L_FORMAT_IS_TIFF(format)) return PixHandle(pixReadTiff(input.name.c_str(), index));
    return PixHandle(pixRead(input.name.c_str()));
}

// The header's size of the first page, checked before the page is decoded.
void check_header(const ImageInput& input) {
    l_int32 hf = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
    const bool read = input.bytes
                          ? pixReadHeaderMem(input.bytes->data(), input.bytes->size(), &hf, &w, &h,
                                             &bps, &spp, &cmap) == 0
                          : pixReadHeader(input.name.c_str(), &hf, &w, &h, &bps, &spp, &cmap) == 0;
    if (read) check_size(input.name, 0, w, h);
}

}  // namespace

std::string page_error_text(const std::string& path, int index, const std::string& why) {
    return "page " + std::to_string(index + 1) + " of " + path + ": " + why;
}

int count_pages(const ImageInput& input) {
    setMsgSeverity(L_SEVERITY_NONE);
    if (is_pdf(input)) return pdf_page_count(input);
    const int format = file_format(input);
    if (!L_FORMAT_IS_TIFF(format)) return 1;
    l_int32 n = 0;
    const bool ok = tiffGetCount(open_stream(input).get(), &n) == 0;
    if (!ok || n < 1)
        throw std::runtime_error("cannot read image " + input.name + ": no pages in the TIFF");
    return n;
}

PixHandle read_grey_page(const ImageInput& input, int index, std::optional<double> pdf_dpi) {
    setMsgSeverity(L_SEVERITY_NONE);
    if (is_pdf(input)) return render_pdf_page(input, index, pdf_dpi);
    const int format = file_format(input);
    if (index == 0) check_header(input);
    return grey_page_of(read_pix(input, index, format), input.name, index);
}

PixHandle grey_page_of(PixHandle decoded, const std::string& path, int index) {
    PixHandle grey = luminance(std::move(decoded));
    if (!grey) throw page_error(path, index, "the image cannot be decoded");
    check_size(path, index, pixGetWidth(grey.get()), pixGetHeight(grey.get()));
    return grey;
}

int count_pages(const std::string& path) {
    return count_pages(file_input(path));
}

PixHandle read_grey_page(const std::string& path, int index) {
    return read_grey_page(file_input(path), index);
}

}  // namespace match
