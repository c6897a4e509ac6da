// The outputs beside the text, each one file per run, made up page by page:
// TSV (one row per character with its place in the layout, box, reading,
// confidence and next candidates), hOCR (the HTML of OCR engines: pages,
// blocks, lines with their baseline, words and characters with boxes) and
// the JSON Lines report (a line for the run, one per page with its geometry
// and characters, one for the end).
#pragma once

#include <string>

#include "page/model/page_result.h"
#include "page/model/page_source.h"

namespace match {

std::string tsv_header();
std::string tsv_rows(const ReadPage& page, const PageSource& source);

std::string hocr_start(const std::string& version);
std::string hocr_page(const ReadPage& page, const PageSource& source);
std::string hocr_end();

std::string report_run_line(const std::string& version, const std::string& templates,
                            const std::string& lexicon);
std::string report_page_line(const ReadPage& page, const PageSource& source);
std::string report_end_line(int pages, int refused);

}  // namespace match
