#include "image/page_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "image/pdf_pages.h"
#include "platform/standard_descriptors.h"

namespace match {
namespace {

std::runtime_error page_error(const std::string& path, int index, const std::string& why) {
    return std::runtime_error(page_error_text(path, index, why));
}

// The most directories a TIFF's chain is followed through: far more pages
// than a run reads, few enough that a chain of junk ends soon.
constexpr int kMaxTiffPages = 100'000;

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

// The size its header gives a page, checked before the page is decoded:
// a TIFF's every page by its own directory, another format's one page.
// False when a TIFF's directory cannot be read; named: the page's index
// in the file, for the refusal.
bool check_header(const ImageInput& input, int index, int format, int named) {
    l_int32 hf = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0, res = 0;
    bool read = false;
    if (L_FORMAT_IS_TIFF(format)) {
        read = input.bytes ? readHeaderMemTiff(input.bytes->data(), input.bytes->size(), index, &w,
                                               &h, &bps, &spp, &res, &cmap, &hf) == 0
                           : readHeaderTiff(input.name.c_str(), index, &w, &h, &bps, &spp, &res,
                                            &cmap, &hf) == 0;
        if (!read) return false;
    } else {
        read = input.bytes ? pixReadHeaderMem(input.bytes->data(), input.bytes->size(), &hf, &w, &h,
                                              &bps, &spp, &cmap) == 0
                           : pixReadHeader(input.name.c_str(), &hf, &w, &h, &bps, &spp, &cmap) == 0;
    }
    if (read) check_size(input.name, named, w, h);
    return true;
}

// The directories of a TIFF the decoder's own walk reads; 0 when none.
int decoded_directories(const ImageInput& input) {
    l_int32 n = 0;
    return tiffGetCount(open_stream(input).get(), &n) == 0 ? n : 0;
}

// A TIFF's header as the directories' chain needs it.
struct TiffHead {
    bool little = true, big = false;
    uint64_t number(const uint8_t* b, int n) const {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(b[little ? i : n - 1 - i]) << (8 * i);
        return v;
    }
    int offset_bytes() const { return big ? 8 : 4; }
};

// The offsets of a TIFF's directories, found along their chain alone, so
// that a damaged directory still counts as a page (refused when it is read)
// and the pages after it are found; none when the file is not a TIFF whose
// chain can be followed. Classic and BigTIFF, either byte order.
std::vector<uint64_t> tiff_directories(std::FILE* f, TiffHead& t) {
    uint8_t head[16] = {};
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(head, 1, 16, f) < 8) return {};
    t.little = head[0] == 'I' && head[1] == 'I';
    if (!t.little && !(head[0] == 'M' && head[1] == 'M')) return {};
    const uint64_t kind = t.number(head + 2, 2);
    t.big = kind == 43;
    if (kind != 42 && !t.big) return {};
    const int count_bytes = t.big ? 8 : 2, entry_bytes = t.big ? 20 : 12;
    uint64_t at = t.big ? t.number(head + 8, 8) : t.number(head + 4, 4);
    std::vector<uint64_t> seen;
    while (at != 0 && seen.size() < size_t(kMaxTiffPages)) {
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) break;  // a loop
        uint8_t b[8] = {};
        if (std::fseek(f, static_cast<long>(at), SEEK_SET) != 0 ||
            std::fread(b, 1, size_t(count_bytes), f) != size_t(count_bytes))
            break;
        seen.push_back(at);
        const uint64_t entries = t.number(b, count_bytes);
        if (std::fseek(f, static_cast<long>(at + uint64_t(count_bytes) + entries * entry_bytes),
                       SEEK_SET) != 0 ||
            std::fread(b, 1, size_t(t.offset_bytes()), f) != size_t(t.offset_bytes()))
            break;
        at = t.number(b, t.offset_bytes());
    }
    return seen;
}

// The TIFF's bytes with its header pointing at page index's directory, so
// that the page reads as the first: for a page after a damaged directory,
// which the decoder's own walk cannot pass. None when there is no such
// directory.
std::optional<std::vector<uint8_t>> tiff_from_page(const ImageInput& input, int index) {
    TiffHead t;
    const std::vector<uint64_t> dirs = tiff_directories(open_stream(input).get(), t);
    if (index < 0 || size_t(index) >= dirs.size()) return std::nullopt;
    std::vector<uint8_t> out = input_bytes(input);
    const size_t at = t.big ? 8 : 4;
    if (out.size() < at + size_t(t.offset_bytes())) return std::nullopt;
    const uint64_t offset = dirs[size_t(index)];
    for (int i = 0; i < t.offset_bytes(); ++i) {
        const int shift = 8 * (t.little ? i : t.offset_bytes() - 1 - i);
        out[at + size_t(i)] = uint8_t(offset >> shift);
    }
    return out;
}

}  // namespace

std::string page_error_text(const std::string& path, int index, const std::string& why) {
    return "page " + std::to_string(index + 1) + " of " + path + ": " + why;
}

int count_pages(const ImageInput& input) {
    const QuietStandardError quiet;
    setMsgSeverity(L_SEVERITY_NONE);
    if (is_pdf(input)) return pdf_page_count(input);
    const int format = file_format(input);
    if (!L_FORMAT_IS_TIFF(format)) return 1;
    l_int32 n = 0;
    const File f = open_stream(input);
    if (tiffGetCount(f.get(), &n) != 0) n = 0;
    TiffHead head;
    n = std::max<l_int32>(n, static_cast<l_int32>(tiff_directories(f.get(), head).size()));
    if (n < 1)
        throw std::runtime_error("cannot read image " + input.name + ": no pages in the TIFF");
    return n;
}

PixHandle read_grey_page(const ImageInput& input, int index, std::optional<double> pdf_dpi) {
    const QuietStandardError quiet;
    setMsgSeverity(L_SEVERITY_NONE);
    if (is_pdf(input)) return render_pdf_page(input, index, pdf_dpi);
    const int format = file_format(input);
    const bool tiff = L_FORMAT_IS_TIFF(format);
    // The decoder walks a TIFF's directories reading each whole, and stops
    // (leaving its file open) at a damaged one: a page past it is read
    // from its own directory instead.
    if (!tiff || index == 0 || index < decoded_directories(input)) {
        if (check_header(input, index, format, index) || !tiff) {
            PixHandle pix = read_pix(input, index, format);
            if (pix || !tiff || index == 0) return grey_page_of(std::move(pix), input.name, index);
        }
    }
    std::optional<std::vector<uint8_t>> alone = tiff_from_page(input, index);
    if (!alone) throw page_error(input.name, index, "the image cannot be decoded");
    const ImageInput first{input.name, std::make_shared<const std::vector<uint8_t>>(*alone)};
    if (!check_header(first, 0, format, index))
        throw page_error(input.name, index, "the image cannot be decoded");
    return grey_page_of(read_pix(first, 0, format), input.name, index);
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
