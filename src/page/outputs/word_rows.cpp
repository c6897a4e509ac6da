/*
 * Flattens a page into rows, a parent's row ahead of those of its children, and writes a row as
 * tab-separated text. Each row starts as a copy of its parent's numbers, so the numbers of deeper
 * levels stay 0.
 */
#include "page/outputs/word_rows.h"

#include "page/outputs/markup.h"

namespace match {
namespace {

// Confidence and text come over from the parent too, so the parent must still hold -1 and no text.
WordRow row_at(RowLevel level, const WordRow& parent, const Box& b) {
    WordRow row = parent;
    row.level = level;
    row.left = b.left;
    row.top = b.top;
    row.width = b.cols();
    row.height = b.rows();
    return row;
}

}  // namespace

std::vector<WordRow> word_rows(const ReadPage& page, int page_number) {
    std::vector<WordRow> rows;
    WordRow top;
    top.page = page_number;
    // The last row and column are inclusive: a page of 100 rows and 80 columns ends at 99 and 79.
    rows.push_back(row_at(RowLevel::page, top, Box{0, 0, page.rows - 1, page.cols - 1}));
    for (size_t b = 0; b < page.blocks.size(); ++b) {
        const ReadBlock& block = page.blocks[b];
        WordRow in_block = top;
        in_block.block = static_cast<int>(b + 1);
        rows.push_back(row_at(RowLevel::block, in_block, block.box));
        // Set only after the block's own row is pushed, which must show paragraph 0.
        in_block.paragraph = 1;
        rows.push_back(row_at(RowLevel::paragraph, in_block, block.box));
        for (size_t l = 0; l < block.lines.size(); ++l) {
            const ReadLine& line = block.lines[l];
            WordRow in_line = in_block;
            in_line.line = static_cast<int>(l + 1);
            rows.push_back(row_at(RowLevel::line, in_line, line.box));
            for (size_t w = 0; w < line.words.size(); ++w) {
                in_line.word = static_cast<int>(w + 1);
                WordRow word = row_at(RowLevel::word, in_line, line.words[w].box);
                word.confidence = word_confidence(line.words[w]);
                word.text = word_text(line.words[w]);
                rows.push_back(std::move(word));
            }
        }
    }
    return rows;
}

std::string word_table_heading() {
    return "level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
           "num\tleft\ttop\twidth\theight\tconf\t"
           "text\n";
}

std::string word_table_row(const WordRow& r) {
    std::string out;
    // The order must match word_table_heading; the text goes last, with no tab after it.
    for (const int v : {static_cast<int>(r.level), r.page, r.block, r.paragraph, r.line, r.word,
                        r.left, r.top, r.width, r.height, r.confidence})
        out += std::to_string(v) + "\t";
    return out + r.text + "\n";
}

}  // namespace match
