// The word table of a page: a row for the page, each block, its paragraph
// (a block is one paragraph), each line and each word, numbered within
// their parent from 1, with the box; a word's row has its confidence (0 to
// 100, its least sure character's) and text, every other row -1 and no text,
// as the word tables' readers expect.
#pragma once

#include <string>
#include <vector>

#include "page/model/page_result.h"

namespace match {

enum class RowLevel { page = 1, block = 2, paragraph = 3, line = 4, word = 5 };

struct WordRow {
    RowLevel level = RowLevel::page;
    int page = 0, block = 0, paragraph = 0, line = 0, word = 0;
    int left = 0, top = 0, width = 0, height = 0;
    int confidence = -1;
    std::string text;
};

// page_number: the page's number in the run, from 1.
std::vector<WordRow> word_rows(const ReadPage& page, int page_number);

// The table's heading and one row, tab-separated, each ending its line.
std::string word_table_heading();
std::string word_table_row(const WordRow& row);

}  // namespace match
