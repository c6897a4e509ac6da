// A page on its way from its layout to its reading, one record per
// character: its ink, the mark it is told as or the frame it is recognised
// from, and what the templates made of that frame. The choice of each
// character's reading turns it into the page result; the pass over words
// reads it again for the stretches it joins and cuts.
#pragma once

#include <optional>
#include <vector>

#include "image/raster.h"
#include "page/characters/char_recognition.h"
#include "page/model/layout.h"

namespace match {

struct CharRecord {
    PageChar ink;
    std::optional<char32_t> mark;  // told by its shape and place; such a one has no frame
    Bitmap frame;                  // as framed for the templates
    ScreenPlace place{};           // its place on the line, as the glyph screen reads it
    CharRecognition fits;          // what the templates made of the frame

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
