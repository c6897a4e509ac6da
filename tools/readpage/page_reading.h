// Reading the pages of an image file (PNG, TIFF with any number of pages,
// PGM/PBM and the other PNM forms, JPEG, and what else Leptonica decodes)
// and making each a bitmap of ink: binarised (Sauvola's adaptive threshold
// by default, or one fixed level) and turned upright when it is skewed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "raster.h"

namespace match {

// A page larger than this is refused: it is not a page of text, and its
// working images would take gigabytes.
inline constexpr int64_t kMaxPagePixels = 100'000'000;

// Sauvola's k: how far below the window's mean (in units of its spread) a
// pixel must be to count as ink; higher keeps only the darker core of a
// stroke, which matters where strokes are a few pixels wide.
inline constexpr double kSauvolaFactor = 0.55;

struct BinariseOptions {
    std::optional<int> threshold;  // a fixed cut (1..255 of darkness); none: Sauvola's
    double sauvola_factor = kSauvolaFactor;
    bool deskew = true;
};

struct InkPage {
    Bitmap ink;
    double skew_degrees = 0.0;  // the turn that was undone (0 when none was found)
    int32_t source_rows = 0, source_cols = 0;
};

// The number of pages the file holds (a TIFF may hold several; other formats
// one). Throws std::runtime_error naming the path and the reason.
int count_pages(const std::string& path);

// Page index (from 0) of the file as ink. Throws std::runtime_error naming the
// path, the page and the reason (undecodable, larger than kMaxPagePixels).
InkPage read_ink_page(const std::string& path, int index, const BinariseOptions& options);

}  // namespace match
