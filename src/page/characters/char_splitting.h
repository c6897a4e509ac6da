// Touching characters split: a character that no template fits well (its
// best fit's global energy is poor) or whose best reading does not fit its
// place on the line, and that is wide for its line is cut at
// the columns of least ink near its middle; the cut whose two pieces are
// fitted best (the worse of the two fits) wins when it fits clearly better
// than the whole. The bounds are in characters_params.h.
#pragma once

#include "page/characters/char_recognition.h"
#include "page/characters/characters_params.h"
#include "page/layout/glyph_cuts.h"
#include "page/layout/page_layout.h"

namespace match {

// The fit of a recognised character: its best template's mean global
// energy; a large number when nothing was fitted.
float fit_energy(const CharRecognition& r);

// misplaced: the best-ranked character does not fit the place on the line.
bool worth_splitting(const PageChar& ch, const CharRecognition& r, const LineMetrics& m,
                     bool misplaced = false);

// A wide character whose cut the word list may take where its fit alone
// does not call for one.
bool worth_offering(const PageChar& ch, const CharRecognition& r, const LineMetrics& m);

}  // namespace match
