// A page turned upright: the skew its binarised ink shows, when the finder
// is sure enough and the turn is large enough to matter, undone on the grey
// page by area mapping (the paper brought in white).
#pragma once

#include <leptonica/allheaders.h>

#include <optional>

#include "image/pix_handle.h"

namespace match {

struct Upright {
    PixHandle grey;        // the grey page turned upright
    double degrees = 0.0;  // the turn undone
};

// None when the page is upright enough, or the turn cannot be made.
std::optional<Upright> upright_page(PIX* grey, PIX* binary);

// The grey page turned by `degrees` as upright_page turns it; none when the
// turn cannot be made.
PixHandle turned_by(PIX* grey, double degrees);

}  // namespace match
