// The outputs beside the text, behind one interface: each is one file per
// run, made up page by page (what goes before the first page, each page's
// part, what goes after the last), so that one reading feeds every output.
#pragma once

#include <memory>
#include <string>

#include "page/model/page_result.h"
#include "page/model/page_source.h"

namespace match {

struct RunHeader {
    std::string version, templates, lexicon;
};

struct RunTotals {
    int pages = 0, refused = 0, skipped = 0;  // skipped: a PDF's pages that held text
    std::string stopped;                      // why the run stopped early; empty: it did not
};

class PageWriter {
  public:
    virtual ~PageWriter() = default;
    virtual std::string start(const RunHeader&) const { return {}; }
    virtual std::string page(const ReadPage& page, const PageSource& source) const = 0;
    // A page that could not be read, and why; by default it leaves no mark.
    virtual std::string refused(const PageSource&, const std::string&) const { return {}; }
    virtual std::string end(const RunTotals&) const { return {}; }
};

// One row per character with its place in the layout, box, reading,
// confidence and next candidates (TSV).
std::unique_ptr<PageWriter> tsv_writer();
// The HTML of OCR engines: pages, blocks, lines with their baseline, words
// and characters with boxes.
std::unique_ptr<PageWriter> hocr_writer();
// JSON Lines: a line for the run, one per page with its geometry and
// characters, one for the end.
std::unique_ptr<PageWriter> report_writer();
// A row per page, block, paragraph (one a block), line and word, in the
// columns of the word table (word_rows.h).
std::unique_ptr<PageWriter> word_tsv_writer();
// ALTO v4 XML: pages, text blocks, lines with their baselines, strings with
// their confidence, spaces between them and a hyphen at a line's end.
std::unique_ptr<PageWriter> alto_writer();

}  // namespace match
