// What a stretch of a word's ink costs as an arc of its lattice: the
// characters its reading gives, each at -log of its probability (or a cost
// per place where the recogniser gives none), and what it costs for the
// stretch to be one character at all: "not one character" (a fragment of
// a letter, or two letters joined) told from its fit, its width against
// the line and how it came to be (the layout's own glyph, pieces of it
// joined, a piece cut from it). not_one_char_nats is the one place that
// tells it; a learned screen can take its place.
#pragma once

#include <cstdint>
#include <vector>

#include "page/model/page_result.h"
#include "page/words/word_search.h"

namespace match {

struct ArcEvidence {
    enum class Kind : uint8_t {
        whole,   // a glyph of the layout as it stands
        joined,  // glyphs of the layout read as one
        cut,     // a piece of one glyph
    };
    Kind kind = Kind::whole;
    double fit = 1e9;     // the best template's mean global energy (none fitted: large)
    int32_t cols = 0;     // its width in pixels
    double x_height = 0;  // its line's
    // joined: the union fits clearly better than its pieces; cut: both
    // pieces fit clearly better than the whole.
    bool clearly_better = false;
};

// -log P(the stretch is one character).
double not_one_char_nats(const ArcEvidence& e);

// A reading's candidates: the reading and its alternatives, best first;
// none for U+FFFD.
std::vector<ArcCandidate> arc_candidates(const ReadChar& c);

}  // namespace match
