/*
 * Lays out a page, or an image cropped to less than one, by the mode asked for. Page mode goes to
 * the one-argument find_layout; the other modes turn the text pieces into lines here. Metrics are
 * fitted over all the lines together, then each line has its joins cut and its word starts set,
 * and becomes a block.
 */
#include <utility>

#include "page/layout/dotted_joins.h"
#include "page/layout/layout_params.h"
#include "page/layout/layout_mode.h"
#include "page/layout/line_metrics.h"
#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"
#include "page/layout/text_lines.h"
#include "page/layout/word_gaps.h"

namespace match {
namespace {

// Every kept piece one character: what an image of one character holds.
TextLine one_character(const PagePieces& p) {
    PageChar ch;
    for (int32_t id : p.kept) {
        ch.box = box_union(ch.box, p.map.components[size_t(id)].box);
        ch.pieces.push_back(id);
    }
    TextLine line;
    line.box = ch.box;
    line.chars.push_back(std::move(ch));
    return line;
}

std::vector<TextLine> lines_for(const PagePieces& p, LayoutMode mode) {
    if (mode == LayoutMode::character) return {one_character(p)};
    if (mode == LayoutMode::line || mode == LayoutMode::word) return {line_of(p, p.kept)};
    return find_lines(p);
}

}  // namespace

PageLayout find_layout(const Bitmap& ink, LayoutMode mode) {
    if (mode == LayoutMode::page) return find_layout(ink);
    PageLayout layout;
    layout.pieces = text_pieces(ink);
    // Without text pieces the layout has no blocks, but still carries what text_pieces returned.
    if (layout.pieces.kept.empty()) return layout;
    std::vector<TextLine> lines = lines_for(layout.pieces, mode);
    fit_page_metrics(lines, kTallShare.value * layout.pieces.typical_height);
    for (TextLine& line : lines) {
        if (mode != LayoutMode::character) split_dotted_joins(layout.pieces, line);
        // Set after the joins are cut, since a cut changes the characters that word starts count.
        line.word_starts = mode == LayoutMode::line || mode == LayoutMode::sparse
                               ? word_starts(line)
                               : std::vector<size_t>{0};
        // The box is copied here, before the line is moved from.
        layout.blocks.push_back(TextBlock{line.box, {}});
        layout.blocks.back().lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace match
