// One Leptonica image held: destroyed when its holder goes, as every
// Leptonica image of the image library is held.
#pragma once

#include <leptonica/allheaders.h>

#include <memory>

namespace match {

struct PixDone {
    void operator()(PIX* p) const { pixDestroy(&p); }
};
using PixHandle = std::unique_ptr<PIX, PixDone>;

}  // namespace match
