// The pass that reads each word as a whole. Each run of a word's characters
// read from frames (between its marks) is a lattice over its ink: its
// glyphs as the layout found them, neighbours joined (a letter broken in
// two: m read as "rn", d as "cl") and glyphs cut at their thinnest columns
// (letters that touch), each stretch framed and recognised as a character
// is, and priced by its reading and by what it costs for the stretch not to
// be one character (page/words/arc_scores.h). The search over the lattice
// (page/words/word_search.h) takes the path whose shapes, the channel, the
// word model and the word list make likeliest.
//
// Fits are what costs: the first reading's glyphs are read already, and
// other stretches are framed only where a path could use them. By their
// shapes alone, a pair whose piece fits poorly is joined and a wide glyph
// that fits poorly is cut (page/characters/char_merging.h,
// char_splitting.h); with a word list, also every close pair and wide
// glyph of a run whose reading as cut is no listed word, or is one with
// less than kDoubtPosterior of the posterior; at most kRunFrames frames a
// run (reading_params.h). settings.merge and settings.split turn the joins
// and the cuts off.
#pragma once

#include "page/characters/char_record.h"
#include "page/model/page_result.h"
#include "page/reading/pass_context.h"

namespace match {

// page: the record's readings (choose_readings), its words as joined since;
// each line holds the record's line's characters in the same order.
void read_word_lattices(ReadPage& page, const PageRecord& record, const PassContext& ctx);

}  // namespace match
