// Blocks of lines and their reading order. Lines that follow each other
// closely and overlap in columns make a block, unless a column starts or
// ends between them (one runs across a column gap that the other stands
// beside). Blocks are read as a person reads a page: cut into bands where
// nothing spans the rows between (and no column gap runs through them), top
// to bottom; a band cut into columns where nothing spans the columns
// between, left to right; each part cut again the same way. Blocks that part
// neither way are read top to bottom.
#pragma once

#include <vector>

#include "page/layout/column_gaps.h"
#include "page/layout/page_layout.h"

namespace match {

// lines top to bottom; returns them grouped into blocks in reading order.
std::vector<TextBlock> group_into_blocks(std::vector<TextLine> lines,
                                         const std::vector<ColumnGap>& gaps = {});

}  // namespace match
