// A page's grey image made a bitmap of ink: cut at one fixed level, or by
// Sauvola's adaptive threshold with its k chosen per page by how the page's
// thin strokes hold up; on request with the page's faint thin strokes
// joined to the ink.
#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <optional>

#include "image/pix_handle.h"

namespace match {

// Sauvola's k: how far below the window's mean (in units of its spread) a
// pixel must be to count as ink. The default keeps only the darker core of a
// stroke, so serifs a few pixels apart stay apart. On a face with thin
// hairlines, blurred or small, that k breaks the hairlines (an e's bar, the
// thin half of a curve) and letters fall into pieces: a page whose ink makes
// at least kBrokenPieces more pieces at kSauvolaFactor than at kCheckSauvola
// is binarised at kBrokenSauvola instead. (A lower k also joins serifs, so
// the pieces can only fall; the bound lies above what that does.)
inline constexpr double kSauvolaFactor = 0.55;
inline constexpr double kCheckSauvola = 0.35;
inline constexpr double kBrokenSauvola = 0.25;
inline constexpr double kBrokenPieces = 0.115;

// The k for a page whose ink makes `pieces` connected pieces at
// kSauvolaFactor and `check_pieces` at kCheckSauvola.
double sauvola_factor_for(int64_t pieces, int64_t check_pieces);

// Hairlines that no k keeps: blurred, the thin strokes of a high-contrast
// face fade to a light grey (a tenth of the paper's brightness below it)
// beside stems that stay dark, so every local threshold cuts them off and a
// letter falls into its stems. They are found as thin dark strokes instead:
// where the page's black top-hat (its grey closing, over kHairlineReach
// pixels square, less the page) is at least kHairlineDepth grey levels, the
// pixel is ink too. The closing also fills narrow gaps between letters, so
// this serves a page that read badly without it, not every page.
inline constexpr int kHairlineReach = 9;
inline constexpr int kHairlineDepth = 24;

struct BinariseOptions {
    std::optional<int> threshold;          // a fixed cut (1..255 of darkness); none: Sauvola's
    std::optional<double> sauvola_factor;  // none: chosen per page (sauvola_factor_for)
    bool deskew = true;
    bool join_hairlines = false;  // Sauvola's ink joined with the page's thin dark strokes
};

struct BinaryPage {
    PixHandle pix;                // 1-bit, ink set; none when it could not be made
    double sauvola_factor = 0.0;  // the k used; 0 with a fixed threshold
};

// The grey page (8 bits, dark ink on light paper) binarised by the options.
BinaryPage binarise_page(PIX* grey, const BinariseOptions& options);

}  // namespace match
