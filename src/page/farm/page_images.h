// A page's grey image as it travels between the processes of a cluster run
// (8 bits, row-major, its resolution kept), so the process that writes the
// searchable PDF draws it from the same pixels the reading process had.
#pragma once

#include "image/pix_handle.h"
#include "page/farm/page_wire.h"

namespace match {

GreyImage grey_image(PIX* grey);
PixHandle grey_pix(const GreyImage& image);

}  // namespace match
