// Column gaps: the rivers of paper that part a page's columns. The page is
// cut into strips half a letter high and each strip into cells a quarter
// letter wide; a cell is followed down the strips while no ink covers it
// (a strip without ink, or with ink on one side of it only, as beside the
// short last line of a paragraph or a heading in one column, lets it run
// on), counting the strips where it parts ink on both sides. Cells side by
// side that part ink in enough strips (kGutterLines) make a river; it parts
// columns when it is wide enough (kGutterWidth) and the text beside it is
// column-wide (kColumnWidth), or it is wide (kWideGutter) with lines of a
// few words beside it (kNarrowColumn), as in an index. A table's cells,
// parted by narrow rivers beside a word or a number, stay one line a row;
// spaces that line up in a column's ragged lines part no columns.
#pragma once

#include <cstdint>
#include <vector>

#include "image/raster.h"
#include "page/model/layout.h"

namespace match {

// The paper between two columns: its free columns and the rows it runs over,
// from the first strip it parts to the last before ink runs across it.
struct ColumnGap {
    int32_t left = 0, right = -1, top = 0, bottom = -1;
};

std::vector<ColumnGap> find_column_gaps(const PagePieces& pieces);

// Whether a column gap lies between the two boxes, in columns (a left of it,
// b right of it or the other way round) and in the rows of either.
bool parted_by_gap(const std::vector<ColumnGap>& gaps, const Box& a, const Box& b);

// Whether the box runs across the gap's columns.
bool crosses_gap(const ColumnGap& gap, const Box& b);

// Whether the box's rows meet the gap's.
bool beside_gap(const ColumnGap& gap, const Box& b);

}  // namespace match
