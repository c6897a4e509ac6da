/*
 * Writes the word table's heading once at the start of the run, then turns each page's word_rows
 * into lines of text, numbered by the source's page number.
 */
#include "page/outputs/page_writer.h"
#include "page/outputs/word_rows.h"

namespace match {
namespace {

class WordTsvWriter : public PageWriter {
  public:
    std::string start(const RunHeader&) const override { return word_table_heading(); }

    std::string page(const ReadPage& page, const PageSource& source) const override {
        std::string out;
        for (const WordRow& row : word_rows(page, source.number)) out += word_table_row(row);
        return out;
    }
};

}  // namespace

std::unique_ptr<PageWriter> word_tsv_writer() {
    return std::make_unique<WordTsvWriter>();
}

}  // namespace match
