// A page read from its ink, and read again when it reads badly: a page
// whose text is mostly not listed words (kRereadBelow), or whose thin
// strokes the default Sauvola k broke, is read again from other ink (its
// faint thin strokes joined; at the check's k where the page chose
// another), and the reading that scores best kept (reading_score). A second
// reading only ever adds: one whose ink cannot be made, holds more pieces
// than the layout takes or many times the first reading's (kSecondPieces:
// noise turned ink, at many times the first reading's cost), or cannot be
// read leaves the first standing, and the page says why (second_reading).
// The one pass that goes back to the image.
#pragma once

#include <functional>

#include "image/page_image.h"
#include "page/characters/page_templates.h"
#include "page/model/page_result.h"
#include "page/reading/reader_settings.h"
#include "platform/worker_pool.h"

namespace match {

struct PageReading {
    InkPage ink;
    ReadPage page;
};

// The page's ink made again with other binarisation options.
using InkSource = std::function<InkPage(const BinariseOptions&)>;

// ink: the page made with `binarise`; again: the same page with other
// options, for a second reading (settings.reread).
PageReading read_page_image(InkPage ink, const InkSource& again, const BinariseOptions& binarise,
                            const PageTemplates& templates, const ReaderSettings& settings,
                            WorkerPool& pool);

}  // namespace match
