// Blocks of lines and their reading order. Lines that follow each other
// closely, with the same spacing and overlapping columns, make a block; blocks
// are read column by column (blocks whose columns overlap make a column),
// columns left to right, and top to bottom within a column.
#pragma once

#include <vector>

#include "page/layout/page_layout.h"

namespace match {

// lines top to bottom; returns them grouped into blocks in reading order.
std::vector<TextBlock> group_into_blocks(std::vector<TextLine> lines);

}  // namespace match
