// An image of one character, read as one: it gives no line to measure, so
// its height is tried as each of the heights a letter may have, likeliest
// first (a capital's or an ascender's, an x-height's, an x-height with a
// descender below it), until one reads surely enough to stand as text;
// where none does, the surest.
#pragma once

#include "page/model/page_result.h"
#include "page/reading/pass_context.h"
#include "image/raster.h"

namespace match {

ReadPage read_one_character(const Bitmap& ink, const PassContext& ctx);

}  // namespace match
