// The layout of a page of text found from its ink: blocks in reading order,
// each of lines top to bottom, each line of characters left to right with
// the line's metrics and where its words start (the records in
// page/model/layout.h).
#pragma once

#include "image/raster.h"
#include "page/model/layout.h"

namespace match {

PageLayout find_layout(const Bitmap& ink);

// The pixels of one character, cropped to its box.
Bitmap char_glyph(const PagePieces& pieces, const PageChar& ch);

}  // namespace match
