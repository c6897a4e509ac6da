// A word's readings taken from the search over its runs: the runs of
// characters read from frames between its marks, a reading taken into a
// character (its alternatives and their probabilities kept in step), and
// the words of a page read in context as they are cut, each of its
// characters one arc.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "page/model/page_result.h"
#include "page/words/word_search.h"

namespace match {

// A character read from a frame (not a mark told by its shape).
bool from_frame(const ReadChar& c);

// The runs [from, to) of the word's characters read from frames.
std::vector<std::pair<size_t, size_t>> frame_runs(std::span<const ReadChar> chars);

// Whether the word looks like a number: a digit read in it, or a point or
// a comma between two characters read from frames (2,000 and 7.40 however
// misread).
bool looks_numeric(std::span<const ReadChar> chars);

// c read as `reading`: the old reading becomes its first alternative; the
// new one's probability is its alternative's, or `p` where it was none
// (a stand-in of the channel).
void take_reading(ReadChar& c, char32_t reading, float p = 0.0f);

// c as the path read it: c with the reading taken, or, for a reading of two
// characters (a ligature), two characters in the two halves of its box,
// settled (no frame to read again).
void read_as(ReadChar c, const ArcCandidate& read, std::vector<ReadChar>& out);

// The word's characters [from, to) replaced by chars.
void replace_run(ReadWord& w, size_t from, size_t to, std::vector<ReadChar> chars);

// The lattice of a run as it is cut: one arc per character.
WordLattice lattice_as_cut(std::span<const ReadChar> run);

// Every word's runs read in context as they are cut.
void read_in_context(ReadPage& page, const WordReader& reader);

}  // namespace match
