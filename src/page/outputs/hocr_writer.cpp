/*
 * Writes a run's pages as one hOCR document in XHTML. The text of start opens the body, page adds
 * one ocr_page div holding its blocks, lines, words and characters, and end closes body and html,
 * so the parts must be joined in that order. Geometry and confidence travel in the title
 * attributes, the text in the innermost spans. No state is kept between calls; IDs stay distinct
 * as long as page numbers do.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "input/utf8.h"
#include "page/outputs/markup.h"
#include "page/outputs/page_writer.h"

namespace match {
namespace {

// hOCR's baseline: slope, and the baseline's offset from the line box's
// bottom left corner (negative: above the bottom).
std::string line_title(const ReadLine& l) {
    // The box's bottom is its last row, so its lower edge is bottom + 1. With the baseline at row
    // 100, bottom 105, cap height 30 and x-height 20, the offset is -6, x_descenders 6.0, x_size
    // 36.0 and x_ascenders 10.0. A baseline below the box gives a positive offset and a descent
    // held at 0.
    const double at_left = l.metrics.baseline_at(l.box.left);
    const double offset = at_left - (l.box.bottom + 1);
    const double descent = std::max(0.0, (l.box.bottom + 1) - at_left);
    return "bbox " + bbox(l.box) + "; baseline " + fixed(l.metrics.slope, 4) + " " +
           fixed(offset, 0) + "; x_size " + fixed(l.metrics.cap_height + descent, 1) +
           "; x_descenders " + fixed(descent, 1) + "; x_ascenders " +
           fixed(l.metrics.cap_height - l.metrics.x_height, 1);
}

class HocrWriter : public PageWriter {
  public:
    std::string start(const RunHeader& run) const override {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
               "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n"
               "<head>\n<title></title>\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"/>\n"
               "<meta name=\"ocr-system\" content=\"readpage " +
               xml_escaped(run.version) +
               "\"/>\n"
               "<meta name=\"ocr-capabilities\" content=\"ocr_page ocr_carea ocr_line ocrx_word "
               "ocrx_cinfo\"/>\n</head>\n<body>\n";
    }

    std::string page(const ReadPage& page, const PageSource& source) const override {
        const std::string p = std::to_string(source.number);
        // The file name stands in quotes inside an attribute that is itself quoted, hence &quot;
        // around it and the escaping of the name. The id uses the page's number in the run, from
        // 1; ppageno its index in the file, from 0.
        std::string out = "<div class=\"ocr_page\" id=\"page_" + p + "\" title=\"image &quot;" +
                          xml_escaped(source.file) + "&quot;; bbox 0 0 " +
                          std::to_string(page.cols) + " " + std::to_string(page.rows) +
                          "; ppageno " + std::to_string(source.index) + "\">\n";
        // Both counters run through the whole page and are not reset by a block or line, which
        // keeps the IDs unique within it.
        int line_no = 0, word_no = 0;
        for (size_t b = 0; b < page.blocks.size(); ++b) {
            const ReadBlock& block = page.blocks[b];
            out += " <div class=\"ocr_carea\" id=\"block_" + p + "_" + std::to_string(b + 1) +
                   "\" title=\"bbox " + bbox(block.box) + "\">\n";
            for (const ReadLine& line : block.lines) {
                out += "  <span class=\"ocr_line\" id=\"line_" + p + "_" +
                       std::to_string(++line_no) + "\" title=\"" + line_title(line) + "\">\n";
                for (const ReadWord& w : line.words) {
                    out += "   <span class=\"ocrx_word\" id=\"word_" + p + "_" +
                           std::to_string(++word_no) + "\" title=\"bbox " + bbox(w.box) +
                           "; x_wconf " + std::to_string(word_confidence(w)) + "\">";
                    // Character spans follow each other without white space, as a line end between
                    // them would show as a gap inside the word. The line end after the word's
                    // closing span is what parts it from the next word.
                    for (const ReadChar& c : w.chars)
                        out += "<span class=\"ocrx_cinfo\" title=\"x_bboxes " + bbox(c.box) +
                               "; x_conf " + fixed(100.0 * c.confidence, 1) + "\">" +
                               xml_escaped(encode_utf8(c.ch)) + "</span>";
                    out += "</span>\n";
                }
                out += "  </span>\n";
            }
            out += " </div>\n";
        }
        return out + "</div>\n";
    }

    std::string end(const RunTotals&) const override { return "</body>\n</html>\n"; }
};

}  // namespace

// The only way to get a HocrWriter, which is local to this file; the caller owns it.
std::unique_ptr<PageWriter> hocr_writer() {
    return std::make_unique<HocrWriter>();
}

}  // namespace match
