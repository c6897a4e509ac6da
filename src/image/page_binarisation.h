// A page's grey image made a bitmap of ink: cut at one fixed level, or by
// Sauvola's adaptive threshold with its k chosen per page by how the page's
// thin strokes hold up; on request with the page's faint thin strokes
// joined to the ink. The k's, the window and the hairlines' bounds are in
// image/image_params.h.
#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <optional>

#include "image/image_params.h"
#include "image/pix_handle.h"
#include "platform/worker_pool.h"

namespace match {

// The k for a page whose ink makes `pieces` connected pieces at
// kSauvolaFactor and `check_pieces` at kCheckSauvola.
double sauvola_factor_for(int64_t pieces, int64_t check_pieces);

struct BinariseOptions {
    std::optional<int> threshold;          // a fixed cut (1..255 of darkness); none: Sauvola's
    std::optional<double> sauvola_factor;  // none: chosen per page (sauvola_factor_for)
    bool deskew = true;
    bool join_hairlines = false;  // Sauvola's ink joined with the page's thin dark strokes
    int turn_degrees = 0;         // the grey page turned clockwise first (a multiple of 90)
    bool mirror = false;          // and first of all mirrored, left to right
};

struct BinaryPage {
    PixHandle pix;                // 1-bit, ink set; none when it could not be made
    double sauvola_factor = 0.0;  // the k used; 0 with a fixed threshold
};

// The grey page (8 bits, dark ink on light paper) binarised by the options;
// Sauvola's thresholds tiled on the pool (none: one thread), the same ink
// with any pool.
BinaryPage binarise_page(PIX* grey, const BinariseOptions& options, WorkerPool* pool = nullptr);

}  // namespace match
