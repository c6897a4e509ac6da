#include "image/sauvola_tiles.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "image/image_params.h"

namespace match {
namespace {

// A tile's side in half-widths at least: its window sums then cost at most
// (1 + 2 / kLeastTileWindows) squared of its own pixels.
constexpr int kLeastTileWindows = 8;

// The pixels of the tiles being thresholded at once at most (their window
// sums take 12 bytes a pixel, 24 MiB for these; two tiles of the 1,024
// grid, the default k's and the check's), however many threads.
constexpr int64_t kPixelsAtOnce = int64_t{2} * kSauvolaTile * kSauvolaTile;

// The tiles a page is cut towards on `threads` threads: one a thread at
// least, none larger than kSauvolaTile squared, and small enough that
// every thread has one within kPixelsAtOnce.
int tiles_wanted(int w, int h, int threads) {
    threads = std::max(threads, 1);
    const int64_t most = std::min(kPixelsAtOnce / threads, int64_t{kSauvolaTile} * kSauvolaTile);
    return int(std::max<int64_t>(threads, (int64_t{w} * h + most - 1) / most));
}

// How many of the tiles may be thresholded at once (kPixelsAtOnce).
int tiles_at_once(int w, int h, TileGrid g, int half) {
    const int64_t tile =
        (int64_t{w} / g.nx + 2 * (half + 1)) * (int64_t{h} / g.ny + 2 * (half + 1));
    return int(std::max<int64_t>(1, kPixelsAtOnce / std::max<int64_t>(tile, 1)));
}

struct TilingDone {
    void operator()(PIXTILING* t) const { pixTilingDestroy(&t); }
};
using TilingHandle = std::unique_ptr<PIXTILING, TilingDone>;

// One k's threshold: its grid, its tiling of the page, its tiles once made.
struct Threshold {
    float factor = 0.0F;
    TileGrid grid;
    TilingHandle tiling;  // none for one tile: the page is thresholded whole
    std::vector<PixHandle> tiles;
    PixHandle whole;
};

// The page in one piece, as Leptonica's tiled threshold does it.
PixHandle whole_page(PIX* grey, int half, float factor, TileGrid base) {
    if (half < 2) return PixHandle(pixThresholdToBinary(grey, kTinyPageLevel.value));
    PIX* out = nullptr;
    if (pixSauvolaBinarizeTiled(grey, half, factor, base.nx, base.ny, nullptr, &out) != 0)
        return nullptr;
    return PixHandle(out);
}

// The tiles painted into one page; none when a tile is missing.
PixHandle painted(PIX* grey, Threshold& t) {
    PixHandle page(pixCreate(pixGetWidth(grey), pixGetHeight(grey), 1));
    if (!page) return nullptr;
    for (int i = 0; i < t.grid.ny; ++i)
        for (int j = 0; j < t.grid.nx; ++j) {
            PIX* tile = t.tiles[size_t(i) * size_t(t.grid.nx) + size_t(j)].get();
            if (tile == nullptr || pixTilingPaintTile(page.get(), i, j, tile, t.tiling.get()) != 0)
                return nullptr;
        }
    pixCopyResolution(page.get(), grey);
    return page;
}

}  // namespace

int sauvola_half_window(const PIX* grey) {
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    const int wanted = std::clamp(std::max(w, h) / kWindowPerSide.value, kLeastHalfWindow.value,
                                  kMostHalfWindow.value);
    return std::min(wanted, (std::min(w, h) - 3) / 2);
}

TileGrid sauvola_grid(int w, int h, int half, int wanted) {
    TileGrid g{std::max(1, w / kSauvolaTile), std::max(1, h / kSauvolaTile)};
    const int least = std::max(kLeastTileWindows * half, half + 2);
    while (g.nx * g.ny < wanted) {
        const bool down = h / (g.ny + 1) >= least, across = w / (g.nx + 1) >= least;
        if (down && (h / (g.ny + 1) >= w / (g.nx + 1) || !across))
            ++g.ny;
        else if (across)
            ++g.nx;
        else
            break;
    }
    return g;
}

std::vector<PixHandle> sauvola_pages(PIX* grey, std::span<const double> factors, WorkerPool* pool) {
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), half = sauvola_half_window(grey);
    const TileGrid base = sauvola_grid(w, h, half, 1);
    const int threads = pool != nullptr ? pool->size() : 1;
    std::vector<Threshold> all(factors.size());
    // Where each threshold's items start in the pool's count.
    std::vector<size_t> first;
    first.reserve(factors.size());
    size_t items = 0;
    for (size_t k = 0; k < factors.size(); ++k) {
        Threshold& t = all[k];
        t.factor = static_cast<float>(factors[k]);
        t.grid = half < 2 ? TileGrid{} : sauvola_grid(w, h, half, tiles_wanted(w, h, threads));
        if (t.grid.nx * t.grid.ny > 1) {
            // Made here, one at a time: a tiling holds a reference to the page.
            t.tiling.reset(pixTilingCreate(grey, t.grid.nx, t.grid.ny, 0, 0, half + 1, half + 1));
            if (t.tiling)
                pixTilingNoStripOnPaint(t.tiling.get());
            else
                t.grid = TileGrid{};
        }
        t.tiles.resize(size_t(t.grid.nx) * size_t(t.grid.ny));
        first.push_back(items);
        items += t.tiles.size();
    }
    // Each item reads the page and writes its own tile alone.
    const auto work = [&](size_t item, int) {
        const size_t k =
            size_t(std::upper_bound(first.begin(), first.end(), item) - first.begin()) - 1;
        Threshold& t = all[k];
        const size_t at = item - first[k];
        if (!t.tiling) {
            t.whole = whole_page(grey, half, t.factor, base);
            return;
        }
        const int i = int(at) / t.grid.nx, j = int(at) % t.grid.nx;
        const PixHandle tile(pixTilingGetTile(t.tiling.get(), i, j));
        if (!tile) return;
        PIX* ink = nullptr;
        if (pixSauvolaBinarize(tile.get(), half, t.factor, 0, nullptr, nullptr, nullptr, &ink) == 0)
            t.tiles[at].reset(ink);
    };
    const TileGrid grid = all.empty() ? TileGrid{} : all.front().grid;
    if (pool != nullptr)
        pool->run(items, work, tiles_at_once(w, h, grid, half));
    else
        for (size_t i = 0; i < items; ++i) work(i, 0);
    std::vector<PixHandle> out;
    out.reserve(all.size());
    for (Threshold& t : all) out.push_back(t.tiling ? painted(grey, t) : std::move(t.whole));
    return out;
}

}  // namespace match
