// The resolution a page of a PDF was scanned at: that of the page's largest
// image (by its pixels), its pixels over the size the page's content draws
// it at (the image's matrix followed through q, Q, cm and form XObjects).
// A PDF made from a scan draws one image over the whole page; rendered at
// that image's resolution the page keeps every pixel of the scan.
#pragma once

#include <optional>

#include "image/image_input.h"

namespace match::pdf {

// Dots per inch (the larger of across and down); none when the page draws
// no image. Throws std::runtime_error naming the input when it cannot be
// read as a PDF or has no such page.
std::optional<double> largest_image_dpi(const ImageInput& input, int index);

}  // namespace match::pdf
