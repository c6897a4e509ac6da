// Specks among a page's pieces of ink: dot-sized pieces (kSpeckSide of the
// page's letter height both ways) that are not where a dot or a mark would
// be. A dot is kept on a letter's baseline beside it (a full stop, an
// ellipsis, a colon's lower dot; a comma a little below it), near a
// letter's top (an i's dot, an accent), under a narrow stem (a !), over
// another mark (a colon's or a semicolon's upper dot), in a row of like
// dots (leaders), or inside a larger piece's box (a broken letter's
// fragment). The rest is dirt on the paper: dropped before lines
// are made, so it neither becomes a mark nor is stacked into a letter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/connected_components.h"

namespace match {

// The letter height h (the upper quartile of the pieces' heights) unless
// specks lowered it: then the upper quartile (kLetterHeightQuantile) of the
// heights of the pieces at least kLetterSampleShare of h, when that is more
// than kSpeckLowered times h. Dots take part in the letter height, since
// they are few among letters; specks as many as the letters bring it down
// to a dot's, and are left out here.
int32_t speck_proof_height(const ComponentMap& map, int32_t h);

// The kept pieces (indices into map.components) that are specks at letter
// height h, ascending.
std::vector<int32_t> find_specks(const ComponentMap& map, std::span<const int32_t> kept, int32_t h);

}  // namespace match
