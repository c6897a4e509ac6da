#include "image/page_binarisation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "image/sauvola_tiles.h"

namespace match {
namespace {

// The page at one k, its tiles side by side on the pool.
PixHandle sauvola(PIX* grey, double factor, WorkerPool* pool) {
    const double factors[] = {factor};
    return std::move(sauvola_pages(grey, factors, pool).front());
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

// The page binarised at the given k, or at the one its strokes call for:
// the default k and the check's side by side, then their pieces counted
// side by side.
BinaryPage sauvola_binarise(PIX* grey, const BinariseOptions& options, WorkerPool* pool) {
    if (options.threshold)
        return {PixHandle(pixThresholdToBinary(grey, 256 - *options.threshold)), 0.0};
    if (options.sauvola_factor)
        return {sauvola(grey, *options.sauvola_factor, pool), *options.sauvola_factor};
    const double factors[] = {kSauvolaFactor.value, kCheckSauvola.value};
    std::vector<PixHandle> inks = sauvola_pages(grey, factors, pool);
    if (!inks[0]) return {};
    l_int32 counted[2] = {0, 0};
    const auto count = [&](size_t i, int) {
        if (inks[i]) counted[i] = pieces(inks[i].get());
    };
    if (pool != nullptr)
        pool->run(2, count);
    else
        for (size_t i = 0; i < 2; ++i) count(i, 0);
    const double factor = sauvola_factor_for(counted[0], counted[1]);
    if (factor == kSauvolaFactor.value) return {std::move(inks[0]), factor};
    inks.clear();
    return {sauvola(grey, factor, pool), factor};
}

}  // namespace

double sauvola_factor_for(int64_t pieces, int64_t check_pieces) {
    const bool broken = double(pieces) >= (1.0 + kBrokenPieces.value) * double(check_pieces);
    return broken && check_pieces > 0 ? kBrokenSauvola.value : kSauvolaFactor.value;
}

BinaryPage binarise_page(PIX* grey, const BinariseOptions& options, WorkerPool* pool) {
    BinaryPage binary = sauvola_binarise(grey, options, pool);
    if (!binary.pix || !options.join_hairlines || options.threshold) return binary;
    const PixHandle thin = hairlines(grey);
    if (!thin) return {};
    pixOr(binary.pix.get(), binary.pix.get(), thin.get());
    return binary;
}

}  // namespace match
