// An 8-bit grey Leptonica image as plain bytes, row after row (what the
// searchable PDF embeds and the library hands its callers).
#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <vector>

namespace match {

// rows x cols bytes, 0 black.
std::vector<uint8_t> grey_levels(PIX* grey);

}  // namespace match
