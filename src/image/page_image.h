// A page of an image file made a bitmap of ink: decoded (page_file.h),
// binarised (page_binarisation.h) and turned upright when it is skewed
// (deskew.h), the upright page binarised again with the same k. The grey
// page the ink was made from (upright) is kept beside it.
#pragma once

#include <cstdint>
#include <string>

#include "image/page_binarisation.h"
#include "image/page_file.h"
#include "image/raster.h"

namespace match {

struct InkPage {
    Bitmap ink;
    double skew_degrees = 0.0;      // the turn that was undone (0 when none was found)
    int turn_degrees = 0;           // the quarter turns, clockwise, made before (options)
    bool mirrored = false;          // mirrored left to right before that (options)
    double sauvola_factor = 0.0;    // Sauvola's k used (0 with a fixed threshold)
    bool hairlines_joined = false;  // faint thin strokes joined to the ink (join_hairlines)
    int32_t source_rows = 0, source_cols = 0;
    PixHandle grey;  // the grey page the ink is of (turned upright when it was)
};

// Page index (from 0) of the file as ink. Throws std::runtime_error naming the
// path, the page and the reason (undecodable, larger than kMaxPagePixels).
InkPage read_ink_page(const std::string& path, int index, const BinariseOptions& options);

// A grey page made ink; path and index name it in a refusal. pool: the
// binarisation's threads (none: one), the same ink with any.
InkPage ink_page(PIX* grey, const BinariseOptions& options, const std::string& path, int index,
                 WorkerPool* pool = nullptr);

}  // namespace match
