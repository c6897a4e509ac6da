// Sauvola's threshold of a page at one or more k's, cut into tiles that are
// thresholded side by side on a worker pool and painted back in order. A
// pixel's threshold depends only on the window around it (the page's
// mirrored border at its edges), and each tile carries the window's
// half-width plus one of its neighbours' pixels, so the ink is the same bits
// however the page is cut: the tiles are as many as the pool's threads use
// well, at least the kSauvolaTile grid that bounds the window sums' memory
// (12 bytes a pixel of a tile), and no more thresholded at once than a
// bound of pixels allows.
#pragma once

#include <leptonica/allheaders.h>

#include <span>
#include <vector>

#include "image/pix_handle.h"
#include "platform/worker_pool.h"

namespace match {

// The side of the tiles Sauvola's threshold is taken over at most, in pixels.
inline constexpr l_int32 kSauvolaTile = 1024;

// The half-width of Sauvola's window for the page (kWindowPerSide); at most
// what the page's shorter side holds.
int sauvola_half_window(const PIX* grey);

// The tiles across and down for a page of w x h with this half-width: the
// kSauvolaTile grid, cut further towards `wanted` tiles while each keeps
// at least kLeastTileWindows half-widths a side.
struct TileGrid {
    int nx = 1, ny = 1;
};
TileGrid sauvola_grid(int w, int h, int half, int wanted);

// The grey page (8 bits) binarised at each k, in the order given; a null
// handle where Leptonica could not make one. pool: none for one thread.
std::vector<PixHandle> sauvola_pages(PIX* grey, std::span<const double> factors, WorkerPool* pool);

}  // namespace match
