#include "image/page_binarisation.h"

#include <algorithm>
#include <future>

namespace match {
namespace {

// The side of the tiles Sauvola's threshold is taken over, in pixels.
constexpr l_int32 kSauvolaTile = 1024;

// The half-width of Sauvola's window (kWindowPerSide); at most what the
// page's shorter side holds.
int sauvola_half_window(const PIX* grey) {
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    const int wanted = std::clamp(std::max(w, h) / kWindowPerSide.value, kLeastHalfWindow.value,
                                  kMostHalfWindow.value);
    return std::min(wanted, (std::min(w, h) - 3) / 2);
}

// Sauvola's threshold a tile at a time (kSauvolaTile): the window's sums
// of a tile at once, never of the whole page (they take 12 bytes a pixel),
// and the ink the same as the whole page's.
PixHandle sauvola(PIX* grey, double factor) {
    const int half = sauvola_half_window(grey);
    if (half < 2) return PixHandle(pixThresholdToBinary(grey, kTinyPageLevel.value));
    const l_int32 nx = std::max<l_int32>(1, pixGetWidth(grey) / kSauvolaTile),
                  ny = std::max<l_int32>(1, pixGetHeight(grey) / kSauvolaTile);
    PIX* out = nullptr;
    if (pixSauvolaBinarizeTiled(grey, half, static_cast<float>(factor), nx, ny, nullptr, &out) != 0)
        return nullptr;
    return PixHandle(out);
}

l_int32 pieces(PIX* binary) {
    l_int32 n = 0;
    pixCountConnComp(binary, 8, &n);
    return n;
}

// The pixels of thin dark strokes, as 1-bit ink (see kHairlineReach).
PixHandle hairlines(PIX* grey) {
    const PixHandle hat(
        pixTophat(grey, kHairlineReach.value, kHairlineReach.value, L_TOPHAT_BLACK));
    if (!hat) return nullptr;
    // pixThresholdToBinary sets the pixels below the level: the faint ones.
    PixHandle thin(pixThresholdToBinary(hat.get(), kHairlineDepth.value));
    if (thin) pixInvert(thin.get(), thin.get());
    return thin;
}

// The page binarised at the given k, or at the one its strokes call for.
BinaryPage sauvola_binarise(PIX* grey, const BinariseOptions& options) {
    if (options.threshold)
        return {PixHandle(pixThresholdToBinary(grey, 256 - *options.threshold)), 0.0};
    if (options.sauvola_factor)
        return {sauvola(grey, *options.sauvola_factor), *options.sauvola_factor};
    // The check binarises its own copy of the page on a thread of its own,
    // beside the default binarisation (Leptonica's images are not shared
    // between threads).
    PixHandle copy(pixCopy(nullptr, grey));
    if (!copy) return {sauvola(grey, kSauvolaFactor.value), kSauvolaFactor.value};
    std::future<l_int32> check_pieces = std::async(std::launch::async, [&copy] {
        const PixHandle check = sauvola(copy.get(), kCheckSauvola.value);
        return check ? pieces(check.get()) : l_int32{0};
    });
    PixHandle binary = sauvola(grey, kSauvolaFactor.value);
    const l_int32 default_pieces = binary ? pieces(binary.get()) : 0;
    const l_int32 checked = check_pieces.get();
    if (!binary) return {};
    const double factor = sauvola_factor_for(default_pieces, checked);
    if (factor == kSauvolaFactor.value) return {std::move(binary), factor};
    return {sauvola(grey, factor), factor};
}

}  // namespace

double sauvola_factor_for(int64_t pieces, int64_t check_pieces) {
    const bool broken = double(pieces) >= (1.0 + kBrokenPieces.value) * double(check_pieces);
    return broken && check_pieces > 0 ? kBrokenSauvola.value : kSauvolaFactor.value;
}

BinaryPage binarise_page(PIX* grey, const BinariseOptions& options) {
    BinaryPage binary = sauvola_binarise(grey, options);
    if (!binary.pix || !options.join_hairlines || options.threshold) return binary;
    const PixHandle thin = hairlines(grey);
    if (!thin) return {};
    pixOr(binary.pix.get(), binary.pix.get(), thin.get());
    return binary;
}

}  // namespace match
