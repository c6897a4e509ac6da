// A run of a word's letters and digits read as a whole: a lattice over its
// ink, whose nodes are the places the ink may be cut and whose arcs are the
// stretches between them that may be one character, each arc with the
// characters it may be and what each costs by its shape, and what it costs
// for the stretch to be one character at all. A beam search over the
// lattice gives the run's best reading: the path and characters whose
// shapes, the channel (a reading standing for another character, as the
// recogniser confuses them), the word model's character n-grams, the word
// list (a listed word is far likelier than any other spelling), the
// common words and the case of the letters cost least together; with the
// path's share of the posterior over the beam's readings, and the next
// readings. Without a word list the shapes alone choose, each character at
// a flat cost. The costs are in words_params.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "page/words/lexicon.h"
#include "page/words/word_model.h"

namespace match {

// A character an arc may be (or two, a ligature or a touching pair the
// channel reads it as), and what it costs by the arc's shape: -log of its
// probability, or of its place where the recogniser gives none.
struct ArcCandidate {
    char32_t ch = 0;
    double nats = 0.0;
    char32_t second = 0;  // none: one character
};

struct LatticeArc {
    size_t from = 0, to = 0;               // nodes, from < to
    std::vector<ArcCandidate> candidates;  // none: the arc reads as U+FFFD
    double split_nats = 0.0;               // -log P(the stretch is one character)
};

// Nodes 0 (the run's start) to nodes - 1 (its end), in the order of the ink.
struct WordLattice {
    size_t nodes = 0;
    std::vector<LatticeArc> arcs;
};

// What the search reads with; a null lexicon reads by the shapes alone.
struct WordReader {
    const Lexicon* lexicon = nullptr;
    const WordModel* model = nullptr;  // none or empty: a flat cost per character
};

struct WordPath {
    std::vector<size_t> arcs;         // indices of the lattice's arcs, in order
    std::vector<ArcCandidate> reads;  // what each arc is read as
    std::u32string text;              // their characters
    double cost = 0.0;
    bool listed = false;  // a word of the list
};

struct RunReading {
    WordPath best;
    double posterior = 0.0;      // the best path's share among the beam's readings
    std::vector<WordPath> next;  // the next readings, cheapest first
    bool found = false;          // some path crosses the lattice
};

// The arc's candidates with the channel's stand-ins added: for each
// candidate, the characters (or pairs) it stands for at the channel's cost
// besides its own (the cheaper where one is already there), cheapest
// first, at most kArcCandidates.
std::vector<ArcCandidate> with_stand_ins(std::vector<ArcCandidate> candidates,
                                         const WordModel& model);

// Where a run stands: whether its word begins a sentence, and whether the
// word looks like a number (a digit read in it, or a point or comma
// between its characters read from frames), where digits are the likelier.
struct RunPlace {
    bool sentence_start = false;
    bool numeric = false;
};

RunReading read_run(const WordLattice& lattice, const WordReader& reader, RunPlace place = {});

}  // namespace match
