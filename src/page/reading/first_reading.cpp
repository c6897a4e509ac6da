/*
 * Turns a layout into page records in two stages. Lines are first framed in parallel, each worker
 * writing one preassigned record; then the frames of the whole page are gathered into a single
 * batch for recognise, and the results handed back by position. The layout is consumed on the way:
 * its characters and pieces end up inside the returned record.
 */
#include "page/reading/first_reading.h"

#include <utility>
#include <vector>

#include "page/characters/char_framing.h"
#include "page/layout/page_layout.h"
#include "page/marks/char_marks.h"

namespace match {
namespace {

LineRecord framed_line(const PagePieces& pieces, TextLine& line) {
    LineRecord out{line.box, line.metrics, {}};
    out.chars.reserve(line.chars.size());
    for (PageChar& ch : line.chars) {
        CharRecord r;
        r.mark = mark_of(pieces, ch, line.metrics);
        if (r.framed()) r.frame = frame_for(char_glyph(pieces, ch), line.metrics.cap_height);
        // Moved last, since the mark and the frame are both worked out from ch.
        r.ink = std::move(ch);
        out.chars.push_back(std::move(r));
    }
    return out;
}

}  // namespace

PageRecord first_reading(PageLayout layout, const PassContext& ctx) {
    PageRecord page;
    // The lines framed side by side (each reads the pieces and its own
    // characters alone), each into its place.
    std::vector<TextLine*> lines;
    for (TextBlock& block : layout.blocks) {
        BlockRecord b{block.box, {}};
        // Sized up front so that each worker has a slot to assign to.
        b.lines.resize(block.lines.size());
        for (TextLine& line : block.lines) lines.push_back(&line);
        page.blocks.push_back(std::move(b));
    }
    // Gathered in the same block and line order as lines, so index i names a line and its own
    // record.
    std::vector<LineRecord*> records;
    for (BlockRecord& b : page.blocks)
        for (LineRecord& l : b.lines) records.push_back(&l);
    ctx.pool.run(lines.size(),
                 [&](size_t i, int) { *records[i] = framed_line(layout.pieces, *lines[i]); });
    // The pieces can move only after the run, as the workers read them from layout.
    page.pieces = std::move(layout.pieces);
    // Marks are left out, so framed[i] and frames[i] belong together.
    std::vector<CharRecord*> framed;
    std::vector<const Bitmap*> frames;
    for (BlockRecord& b : page.blocks)
        for (LineRecord& l : b.lines)
            for (CharRecord& r : l.chars)
                if (r.framed()) {
                    framed.push_back(&r);
                    frames.push_back(&r.frame);
                }
    std::vector<CharRecognition> fits = recognise(ctx, frames);
    for (size_t i = 0; i < framed.size(); ++i) framed[i]->fits = std::move(fits[i]);
    return page;
}

}  // namespace match
