// Cuts of a character tried: at each of its cut columns, the two pieces
// framed for recognition; a cut fits as its worse piece does, and of a
// character's cuts the best-fitting one is kept.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "image/raster.h"
#include "page/characters/char_recognition.h"
#include "page/model/layout.h"

namespace match {

struct CutTrial {
    size_t owner = 0;  // the character cut, as the caller numbers them
    PageChar left, right;
    size_t frame = 0;  // left's frame; right's is the next
};

// The cuts of ch to try, their frames added to frames.
void add_cut_trials(const PagePieces& pieces, const PageChar& ch, double cap_height, size_t owner,
                    std::vector<CutTrial>& trials, std::vector<Bitmap>& frames);

// A cut's fit: its worse piece's.
float cut_fit(const std::vector<CharRecognition>& tried, const CutTrial& t);

// Per character, the trial whose cut fits best, and its fit.
using BestCuts = std::map<size_t, std::pair<size_t, float>>;
void keep_better(BestCuts& best, size_t owner, size_t trial, float fit);

// The trials' frames, in order, for recognition.
std::vector<const Bitmap*> frame_pointers(const std::vector<Bitmap>& frames);

}  // namespace match
