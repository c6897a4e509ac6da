// Text lines from the pieces of a page: letter-sized pieces chained left to
// right while they overlap the line's rows and the gap is not a column gap;
// the small pieces (dots, accents, marks) given to the line they sit in or
// next to; pieces stacked one above the other (i, j, :, ;, !, ?) joined into
// one character; lines of one row that no column gap parts joined into one.
// Lines come top to bottom, by their first character.
#pragma once

#include <vector>

#include "page/layout/column_gaps.h"
#include "page/layout/page_layout.h"
#include "page/layout/page_pieces.h"

namespace match {

std::vector<TextLine> find_lines(const PagePieces& pieces);

// No line runs across a column gap; with rows, the lines of one row that no
// column gap parts are one line.
std::vector<TextLine> find_lines(const PagePieces& pieces, const std::vector<ColumnGap>& gaps,
                                 bool rows);

// One line of the given pieces, whatever their places: for an image that
// holds a single line.
TextLine line_of(const PagePieces& pieces, std::vector<int32_t> members);

}  // namespace match
