// Small text enlarged before binarisation: a screen capture's anti-aliased
// letters, 10 to 16 pixels to the line, hold their shapes in their grey
// levels, which a cut into ink at that size throws away. The letters'
// height is measured on a first binarisation (the upper quartile of the
// heights of the pieces that are not specks, as the layout measures it);
// a page whose letters are lower than kSmallLetters (but not as low as
// kLeastSmallLetters: specks, not letters) is enlarged from its
// grey levels by linear interpolation, by the whole factor that brings them
// to kWantedLetters (at most kMostEnlargement, within the page size limit).
#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>

#include "image/pix_handle.h"

namespace match {

// The letters' height of a binarised page (1-bit, ink set); 0 without any.
int32_t letter_height(PIX* binary);

// The factor a page of w x h pixels whose letters are `letters` high is
// enlarged by; 1 when it is not.
int32_t enlargement_for(int32_t letters, int64_t w, int64_t h);

// The grey page enlarged `factor` times each way.
PixHandle enlarged(PIX* grey, int32_t factor);

}  // namespace match
