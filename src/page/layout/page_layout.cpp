/*
 * Turns a page's ink into ordered blocks of lines, and cuts single characters back out of it.
 * Pieces give the column gaps, both give the lines, and metrics are fitted before joins are split
 * and words started. The pieces stay in the layout because characters name their ink by labels in
 * its map.
 */
#include "page/layout/page_layout.h"

#include <algorithm>

#include "page/layout/column_gaps.h"
#include "page/layout/dotted_joins.h"
#include "page/layout/layout_params.h"
#include "page/layout/line_metrics.h"
#include "page/layout/text_blocks.h"
#include "page/layout/text_lines.h"
#include "page/layout/word_gaps.h"

namespace match {

PageLayout find_layout(const Bitmap& ink) {
    PageLayout layout;
    layout.pieces = text_pieces(ink);
    if (layout.pieces.kept.empty()) return layout;
    const std::vector<ColumnGap> gaps = find_column_gaps(layout.pieces);
    std::vector<TextLine> lines = find_lines(layout.pieces, gaps, true);
    fit_page_metrics(lines, kTallShare.value * layout.pieces.typical_height);
    for (TextLine& line : lines) split_dotted_joins(layout.pieces, line);
    for (TextLine& line : lines) line.word_starts = word_starts(line);
    // The lines are moved away here, so whatever changes them must come earlier.
    layout.blocks = group_into_blocks(std::move(lines), gaps);
    return layout;
}

Bitmap char_glyph(const PagePieces& pieces, const PageChar& ch) {
    Bitmap glyph(ch.box.rows(), ch.box.cols());
    const ComponentMap& map = pieces.map;
    for (int32_t r = ch.box.top; r <= ch.box.bottom; ++r) {
        for (int32_t c = ch.box.left; c <= ch.box.right; ++c) {
            const int32_t l = map.label_at(r, c);
            // A neighbour's ink can reach into the box, so only the character's own labels count.
            if (l >= 0 && std::find(ch.pieces.begin(), ch.pieces.end(), l) != ch.pieces.end())
                glyph.set(r - ch.box.top, c - ch.box.left);
        }
    }
    return glyph;
}

}  // namespace match
