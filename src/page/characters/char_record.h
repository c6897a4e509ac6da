// A page on its way from its layout to its reading, one record per
// character: its ink, the mark it is told as or the frame it is recognised
// from, what the templates made of that frame, and the cuts the word list
// may take later. The passes of the first reading read and amend it; the
// choice of each character's reading turns it into the page result.
#pragma once

#include <optional>
#include <vector>

#include "image/raster.h"
#include "page/characters/char_recognition.h"
#include "page/model/layout.h"

namespace match {

// A cut of a character that its fit alone did not call for, kept for the
// word list to take: its two pieces and what they were recognised as.
struct OfferedCut {
    PageChar left, right;
    CharRecognition left_fits, right_fits;
};

struct CharRecord {
    PageChar ink;
    std::optional<char32_t> mark;  // told by its shape and place; such a one has no frame
    Bitmap frame;                  // as framed for the templates
    ScreenPlace place{};           // its place on the line, as the glyph screen reads it
    CharRecognition fits;          // what the templates made of the frame
    std::optional<OfferedCut> cut;
    // A wide character whose cuts only the word list could take: they are
    // tried only once the first reading shows that its word could take one.
    bool cut_deferred = false;

    bool framed() const { return !mark.has_value(); }
};

struct LineRecord {
    Box box;
    LineMetrics metrics;
    std::vector<CharRecord> chars;  // left to right
};

struct BlockRecord {
    Box box;
    std::vector<LineRecord> lines;  // top to bottom
};

struct PageRecord {
    PagePieces pieces;
    std::vector<BlockRecord> blocks;  // in reading order
};

}  // namespace match
