/*
 * Turns a page's records into readings: each line is split into words at its gaps, and each
 * character is read from its mark or, without one, through read_framed. The ink, frame and first
 * shape are stored with the reading, because the passes that follow work from them; read_framed
 * itself leaves them for its caller to fill.
 */
#include "page/reading/char_readings.h"

#include <vector>

#include "page/characters/char_choice.h"
#include "page/layout/char_geometry.h"
#include "page/layout/word_gaps.h"
#include "page/marks/hook_dots.h"

namespace match {
namespace {

ReadChar reading_of(const CharRecord& r, const CharRecord* left, const LineRecord& line,
                    const PagePieces& pieces, const PageTemplates& templates) {
    ReadChar c;
    // A mark is already settled, so it skips the templates and has full confidence.
    if (r.mark) {
        c.ch = *r.mark;
        c.confidence = 1.0f;
        c.box = r.ink.box;
    } else {
        c = read_framed(r.fits, r.ink, left != nullptr ? &left->ink : nullptr, line.metrics, pieces,
                        templates);
    }
    c.source.ink = r.ink;
    c.source.frame = r.frame;
    c.source.shape = c.ch;
    return c;
}

ReadLine read_line(const LineRecord& line, const PagePieces& pieces,
                   const PageTemplates& templates) {
    std::vector<Box> boxes;
    boxes.reserve(line.chars.size());
    for (const CharRecord& r : line.chars) boxes.push_back(r.ink.box);
    // Holds the index of the first character of each word: with starts 0 and 4, characters 0 to 3
    // make the first word and the rest the second.
    const std::vector<size_t> starts = word_starts(boxes, line.metrics.x_height);
    ReadLine out{line.box, line.metrics, std::vector<ReadWord>(starts.size())};
    size_t word = 0;
    for (size_t i = 0; i < line.chars.size(); ++i) {
        while (word + 1 < starts.size() && starts[word + 1] <= i) ++word;
        // Taken from the line and not the word, so the neighbour may stand across a word gap.
        const CharRecord* left = i > 0 ? &line.chars[i - 1] : nullptr;
        ReadWord& w = out.words[word];
        w.chars.push_back(reading_of(line.chars[i], left, line, pieces, templates));
        w.box = box_union(w.box, w.chars.back().box);
    }
    return out;
}

}  // namespace

ReadChar read_framed(const CharRecognition& fits, const PageChar& ink, const PageChar* left,
                     const LineMetrics& m, const PagePieces& pieces,
                     const PageTemplates& templates) {
    ReadChar c = choose_char(fits, place_of(pieces, ink, m), templates);
    // Comes after the choice, since it adds to the reading already chosen.
    if (left != nullptr && dot_in_neighbour(pieces, *left, ink, m)) offer_dotted_i(c);
    c.box = ink.box;
    return c;
}

ReadChar read_piece(const PageChar& ink, const CharRecognition& fits, const LineMetrics& m,
                    const PagePieces& pieces, const PageTemplates& templates) {
    // No frame is stored with a piece, so a pass that looks for framed characters by their frame's
    // ink leaves it out.
    ReadChar c = choose_char(fits, place_of(pieces, ink, m), templates);
    c.box = ink.box;
    c.source.ink = ink;
    c.source.shape = c.ch;
    return c;
}

// Only the blocks are filled; the other fields of the page, such as its size and skew, keep their
// defaults.
ReadPage choose_readings(const PageRecord& page, const PassContext& ctx) {
    ReadPage out;
    for (const BlockRecord& block : page.blocks) {
        ReadBlock b{block.box, {}};
        for (const LineRecord& line : block.lines)
            b.lines.push_back(read_line(line, page.pieces, ctx.templates));
        out.blocks.push_back(std::move(b));
    }
    return out;
}

}  // namespace match
