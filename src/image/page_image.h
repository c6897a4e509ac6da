// Reading the pages of an image file (PNG, TIFF with any number of pages,
// PGM/PBM and the other PNM forms, JPEG, and what else Leptonica decodes)
// and making each a bitmap of ink: binarised (Sauvola's adaptive threshold
// by default, or one fixed level) and turned upright when it is skewed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/raster.h"

namespace match {

// A page larger than this is refused: it is not a page of text, and its
// working images would take gigabytes.
inline constexpr int64_t kMaxPagePixels = 100'000'000;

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

struct InkPage {
    Bitmap ink;
    double skew_degrees = 0.0;      // the turn that was undone (0 when none was found)
    double sauvola_factor = 0.0;    // Sauvola's k used (0 with a fixed threshold)
    bool hairlines_joined = false;  // faint thin strokes joined to the ink (join_hairlines)
    int32_t source_rows = 0, source_cols = 0;
};

// The number of pages the file holds (a TIFF may hold several; other formats
// one). Throws std::runtime_error naming the path and the reason.
int count_pages(const std::string& path);

// Page index (from 0) of the file as ink. Throws std::runtime_error naming the
// path, the page and the reason (undecodable, larger than kMaxPagePixels).
InkPage read_ink_page(const std::string& path, int index, const BinariseOptions& options);

}  // namespace match
