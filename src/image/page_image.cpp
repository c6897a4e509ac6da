#include "image/page_image.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>

namespace match {
namespace {

struct PixDone {
    void operator()(PIX* p) const { pixDestroy(&p); }
};
using PixHandle = std::unique_ptr<PIX, PixDone>;

// The skew finder's answers below this confidence, or below this angle, are
// left alone: a page of few lines gives a weak answer, and a turn of less
// than a tenth of a degree moves a long line by a pixel or two.
constexpr float kMinSkewConfidence = 3.0f;
constexpr float kMinSkewDegrees = 0.1f;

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
    if (w * h > kMaxPagePixels) {
        throw page_error(path, index,
                         std::to_string(w) + " x " + std::to_string(h) +
                             " pixels, more than the limit of " + std::to_string(kMaxPagePixels));
    }
}

// The page as 8-bit luminance, a transparent background made white.
PixHandle luminance(PixHandle pix) {
    if (pix && pixGetSpp(pix.get()) == 4) pix.reset(pixAlphaBlendUniform(pix.get(), 0xffffff00));
    if (pix) pix.reset(pixConvertTo8(pix.get(), 0));
    return pix;
}

// The half-width of Sauvola's window: about a hundredth of the page's longer
// side, a few character heights on a page of text at any resolution.
int sauvola_half_window(const PIX* grey) {
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    const int wanted = std::clamp(std::max(w, h) / 100, 8, 50);
    return std::min(wanted, (std::min(w, h) - 3) / 2);
}

PixHandle sauvola(PIX* grey, double factor) {
    const int half = sauvola_half_window(grey);
    if (half < 2) return PixHandle(pixThresholdToBinary(grey, 128));
    PIX* out = nullptr;
    if (pixSauvolaBinarize(grey, half, static_cast<float>(factor), 1, nullptr, nullptr, nullptr,
                           &out) != 0)
        return nullptr;
    return PixHandle(out);
}

struct Binary {
    PixHandle pix;
    double sauvola_factor = 0.0;  // 0: a fixed threshold
};

l_int32 pieces(PIX* binary) {
    l_int32 n = 0;
    pixCountConnComp(binary, 8, &n);
    return n;
}

// The pixels of thin dark strokes, as 1-bit ink (see kHairlineReach).
PixHandle hairlines(PIX* grey) {
    const PixHandle hat(pixTophat(grey, kHairlineReach, kHairlineReach, L_TOPHAT_BLACK));
    if (!hat) return nullptr;
    // pixThresholdToBinary sets the pixels below the level: the faint ones.
    PixHandle thin(pixThresholdToBinary(hat.get(), kHairlineDepth));
    if (thin) pixInvert(thin.get(), thin.get());
    return thin;
}

// The page binarised at the given k, or at the one its strokes call for.
Binary sauvola_binarise(PIX* grey, const BinariseOptions& options) {
    if (options.threshold)
        return {PixHandle(pixThresholdToBinary(grey, 256 - *options.threshold)), 0.0};
    if (options.sauvola_factor)
        return {sauvola(grey, *options.sauvola_factor), *options.sauvola_factor};
    // The check binarises its own copy of the page on a thread of its own,
    // beside the default binarisation (Leptonica's images are not shared
    // between threads).
    PixHandle copy(pixCopy(nullptr, grey));
    if (!copy) return {sauvola(grey, kSauvolaFactor), kSauvolaFactor};
    std::future<l_int32> check_pieces = std::async(std::launch::async, [&copy] {
        const PixHandle check = sauvola(copy.get(), kCheckSauvola);
        return check ? pieces(check.get()) : l_int32{0};
    });
    PixHandle binary = sauvola(grey, kSauvolaFactor);
    const l_int32 default_pieces = binary ? pieces(binary.get()) : 0;
    const l_int32 checked = check_pieces.get();
    if (!binary) return {};
    const double factor = sauvola_factor_for(default_pieces, checked);
    if (factor == kSauvolaFactor) return {std::move(binary), factor};
    return {sauvola(grey, factor), factor};
}

Binary binarise(PIX* grey, const BinariseOptions& options) {
    Binary binary = sauvola_binarise(grey, options);
    if (!binary.pix || !options.join_hairlines || options.threshold) return binary;
    const PixHandle thin = hairlines(grey);
    if (!thin) return {};
    pixOr(binary.pix.get(), binary.pix.get(), thin.get());
    return binary;
}

Bitmap to_bitmap(PIX* binary) {
    const l_int32 w = pixGetWidth(binary), h = pixGetHeight(binary), wpl = pixGetWpl(binary);
    const l_uint32* data = pixGetData(binary);
    Bitmap out(h, w);
    for (l_int32 r = 0; r < h; ++r) {
        const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < w; ++c)
            if (GET_DATA_BIT(line, c) != 0) out.set(r, c);
    }
    return out;
}

PixHandle read_pix(const std::string& path, int index, int format) {
    if (L_FORMAT_IS_TIFF(format)) return PixHandle(pixReadTiff(path.c_str(), index));
    return PixHandle(pixRead(path.c_str()));
}

}  // namespace

double sauvola_factor_for(int64_t pieces, int64_t check_pieces) {
    const bool broken = double(pieces) >= (1.0 + kBrokenPieces) * double(check_pieces);
    return broken && check_pieces > 0 ? kBrokenSauvola : kSauvolaFactor;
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

InkPage read_ink_page(const std::string& path, int index, const BinariseOptions& options) {
    setMsgSeverity(L_SEVERITY_NONE);
    const int format = file_format(path);
    l_int32 hf = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
    if (index == 0 && pixReadHeader(path.c_str(), &hf, &w, &h, &bps, &spp, &cmap) == 0)
        check_size(path, index, w, h);
    PixHandle grey = luminance(read_pix(path, index, format));
    if (!grey) throw page_error(path, index, "the image cannot be decoded");
    InkPage page;
    page.source_cols = pixGetWidth(grey.get());
    page.source_rows = pixGetHeight(grey.get());
    check_size(path, index, page.source_cols, page.source_rows);
    Binary binary = binarise(grey.get(), options);
    if (!binary.pix) throw page_error(path, index, "the image cannot be binarised");
    page.sauvola_factor = binary.sauvola_factor;
    page.hairlines_joined = options.join_hairlines && !options.threshold;
    l_float32 angle = 0.0f, conf = 0.0f;
    if (options.deskew && pixFindSkew(binary.pix.get(), &angle, &conf) == 0 &&
        conf >= kMinSkewConfidence && std::fabs(angle) >= kMinSkewDegrees) {
        const double radians = double{angle} * M_PI / 180.0;
        PixHandle upright(pixRotate(grey.get(), static_cast<float>(radians), L_ROTATE_AREA_MAP,
                                    L_BRING_IN_WHITE, 0, 0));
        if (upright) {
            // The upright page keeps the page's k, so the choice is made once.
            BinariseOptions same = options;
            if (!same.threshold) same.sauvola_factor = binary.sauvola_factor;
            Binary again = binarise(upright.get(), same);
            if (again.pix) {
                binary = std::move(again);
                page.skew_degrees = angle;
            }
        }
    }
    page.ink = to_bitmap(binary.pix.get());
    return page;
}

}  // namespace match
