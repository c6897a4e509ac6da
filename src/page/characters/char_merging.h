// Broken letters mended: two neighbours of a line that overlap in columns
// or sit closer than a small gap, one of them at least poorly fitted, are
// read as one character when their union fits well and clearly better
// than either piece, or, with a learned ranking, reads clearly surer than
// either, or the glyph screen takes a piece for a piece and the union for
// one character (the bounds in characters_params.h).
#pragma once

#include "page/characters/char_recognition.h"
#include "page/layout/page_layout.h"

namespace match {

// Whether the neighbours a (left) and b are worth reading as one.
bool worth_merging(const PageChar& a, const CharRecognition& ra, const PageChar& b,
                   const CharRecognition& rb, const LineMetrics& m);

PageChar merged(const PageChar& a, const PageChar& b);

// Whether the union fits well and beats both pieces' fits or, with a
// learned ranking, both pieces' probabilities by kMergeSurer.
bool merge_fits_better(const CharRecognition& whole, const CharRecognition& ra,
                       const CharRecognition& rb);

}  // namespace match
