/*
 * Makes three outputs of a read page as strings: tab-separated rows, an hOCR document and a report
 * of JSON lines. Each has a function for its opening, one called per page and, for hOCR and the
 * report, one for its end; the caller joins the results in that order. Nothing is kept between
 * calls, so page numbers come from PageSource alone. The helpers in the unnamed namespace share
 * names and signatures with those declared in markup.h; including that header here would make the
 * calls ambiguous.
 */
#include "page/outputs/page_outputs.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "input/char_names.h"

namespace match {
namespace {

// The right and bottom edges are exclusive in hOCR, while the box holds its last column and row:
// rows 40 to 59 are written as 40 and 60.
std::string bbox(const Box& b) {
    return std::to_string(b.left) + " " + std::to_string(b.top) + " " +
           std::to_string(b.right + 1) + " " + std::to_string(b.bottom + 1);
}

// Serves both attribute values and element text, so quotes are replaced as well as the angle
// brackets and ampersand. Bytes of multi-byte UTF-8 characters match no case and are copied as
// they are.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string word_text(const ReadWord& w) {
    std::string s;
    for (const ReadChar& c : w.chars) s += encode_utf8(c.ch);
    return s;
}

// Candidates are run together without a separator, in their stored order, best first.
std::string alternatives_text(const ReadChar& c) {
    std::string s;
    for (char32_t a : c.alternatives) s += encode_utf8(a);
    return s;
}

// TSV fields cannot hold tabs or line ends; no character read holds either.
std::string tsv_char(char32_t c) {
    // A tab or line end would shift the columns or break the row, so either becomes a question
    // mark.
    return c == U'\t' || c == U'\n' ? std::string("?") : encode_utf8(c);
}

std::string fixed(double v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

// hOCR's baseline: slope, and the baseline's offset from the line box's
// bottom left corner (negative: above the bottom).
std::string line_title(const ReadLine& l) {
    // All sizes are taken at the box's left edge. With the baseline at row 212.4 there and the
    // box's bottom at 219, the offset is -7.6, written as -8, and the descent 7.6, written as 7.6.
    // The descent cannot go below 0, though the offset may be positive when the baseline lies
    // under the box.
    const double at_left = l.metrics.baseline_at(l.box.left);
    const double offset = at_left - (l.box.bottom + 1);
    const double descent = std::max(0.0, (l.box.bottom + 1) - at_left);
    return "bbox " + bbox(l.box) + "; baseline " + fixed(l.metrics.slope, 4) + " " +
           fixed(offset, 0) + "; x_size " + fixed(l.metrics.cap_height + descent, 1) +
           "; x_descenders " + fixed(descent, 1) + "; x_ascenders " +
           fixed(l.metrics.cap_height - l.metrics.x_height, 1);
}

// A word is as sure as its weakest character: 0.99, 0.72 and 0.95 give 72. Without characters the
// starting value stays and the result is 100.
int word_confidence(const ReadWord& w) {
    double least = 1.0;
    for (const ReadChar& c : w.chars) least = std::min(least, double{c.confidence});
    return static_cast<int>(std::lround(100.0 * least));
}

// The list of name and value pairs becomes a JSON object. Unlike bbox, it gives a width and height
// instead of the far edges.
nlohmann::json box_json(const Box& b) {
    return {{"left", b.left}, {"top", b.top}, {"width", b.cols()}, {"height", b.rows()}};
}

}  // namespace

// The twelve names must stay in step with the fields tsv_rows writes, in the same order.
std::string tsv_header() {
    return "page\tblock\tline\tword\tchar\tleft\ttop\twidth\theight\ttext\tconfidence\tcandidates"
           "\n";
}

// Gives one row for each character; a page without characters gives an empty string. Block, line,
// word and character numbers start at 1 and begin again within their parent, so a line here is
// numbered within its block, whereas the hOCR line IDs count through the page.
std::string tsv_rows(const ReadPage& page, const PageSource& source) {
    std::string out;
    for (size_t b = 0; b < page.blocks.size(); ++b)
        for (size_t l = 0; l < page.blocks[b].lines.size(); ++l) {
            const ReadLine& line = page.blocks[b].lines[l];
            for (size_t w = 0; w < line.words.size(); ++w)
                for (size_t c = 0; c < line.words[w].chars.size(); ++c) {
                    const ReadChar& ch = line.words[w].chars[c];
                    out += std::to_string(source.number) + "\t" + std::to_string(b + 1) + "\t" +
                           std::to_string(l + 1) + "\t" + std::to_string(w + 1) + "\t" +
                           std::to_string(c + 1) + "\t" + std::to_string(ch.box.left) + "\t" +
                           std::to_string(ch.box.top) + "\t" + std::to_string(ch.box.cols()) +
                           "\t" + std::to_string(ch.box.rows()) + "\t" + tsv_char(ch.ch) + "\t" +
                           fixed(ch.confidence, 3) + "\t";
                    // The candidates share the last field with nothing between them; a character
                    // without any leaves the field empty, but the tab before it is still written,
                    // so the row keeps its column count.
                    for (char32_t a : ch.alternatives) out += tsv_char(a);
                    out += "\n";
                }
        }
    return out;
}

// Opens html and body and leaves both open for the pages; hocr_end closes them. The version is
// escaped because it lands in an attribute.
std::string hocr_start(const std::string& version) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
           "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n"
           "<head>\n<title></title>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\"/>\n"
           "<meta name=\"ocr-system\" content=\"readpage " +
           escaped(version) +
           "\"/>\n"
           "<meta name=\"ocr-capabilities\" content=\"ocr_page ocr_carea ocr_line ocrx_word "
           "ocrx_cinfo\"/>\n</head>\n<body>\n";
}

// Opens and closes each div and span within the call, so every page is a complete fragment that
// can be appended to what came before.
std::string hocr_page(const ReadPage& page, const PageSource& source) {
    const std::string p = std::to_string(source.number);
    std::string out = "<div class=\"ocr_page\" id=\"page_" + p + "\" title=\"image &quot;" +
                      escaped(source.file) + "&quot;; bbox 0 0 " + std::to_string(page.cols) + " " +
                      std::to_string(page.rows) + "; ppageno " + std::to_string(source.index) +
                      "\">\n";
    // Counted over the page, not per block: if the first block has 12 lines, the second block's
    // first line on page 2 is line_2_13.
    int line_no = 0, word_no = 0;
    for (size_t b = 0; b < page.blocks.size(); ++b) {
        const ReadBlock& block = page.blocks[b];
        out += " <div class=\"ocr_carea\" id=\"block_" + p + "_" + std::to_string(b + 1) +
               "\" title=\"bbox " + bbox(block.box) + "\">\n";
        for (const ReadLine& line : block.lines) {
            out += "  <span class=\"ocr_line\" id=\"line_" + p + "_" + std::to_string(++line_no) +
                   "\" title=\"" + line_title(line) + "\">\n";
            for (const ReadWord& w : line.words) {
                out += "   <span class=\"ocrx_word\" id=\"word_" + p + "_" +
                       std::to_string(++word_no) + "\" title=\"bbox " + bbox(w.box) + "; x_wconf " +
                       std::to_string(word_confidence(w)) + "\">";
                // No white space goes between the characters of a word, as it would show as a gap
                // in the text. Their confidence is a percentage with one decimal, while the word's
                // is a whole number.
                for (const ReadChar& c : w.chars)
                    out += "<span class=\"ocrx_cinfo\" title=\"x_bboxes " + bbox(c.box) +
                           "; x_conf " + fixed(100.0 * c.confidence, 1) + "\">" +
                           escaped(encode_utf8(c.ch)) + "</span>";
                out += "</span>\n";
            }
            out += "  </span>\n";
        }
        out += " </div>\n";
    }
    return out + "</div>\n";
}

std::string hocr_end() {
    return "</body>\n</html>\n";
}

// The report's first line, naming what the run used. As in the other two records, the "type" entry
// tells a reader which kind of line it has.
std::string report_run_line(const std::string& version, const std::string& templates,
                            const std::string& lexicon) {
    const nlohmann::json j = {{"type", "run"},
                              {"program", "readpage"},
                              {"version", version},
                              {"templates", templates},
                              {"lexicon", lexicon}};
    // Called without an indent, dump writes everything on one line and escapes line ends inside
    // strings, so the added line end is the only one and each record is one line. Keys come out in
    // alphabetical order, not as listed, since nlohmann::json keeps them sorted.
    return j.dump() + "\n";
}

std::string report_page_line(const ReadPage& page, const PageSource& source) {
    // The arrays are made explicitly, at each level, so that a page without blocks or a block
    // without lines is written as [] and not as null. Each level is filled before it is put into
    // its parent.
    nlohmann::json blocks = nlohmann::json::array();
    for (const ReadBlock& b : page.blocks) {
        nlohmann::json lines = nlohmann::json::array();
        for (const ReadLine& l : b.lines) {
            nlohmann::json words = nlohmann::json::array();
            for (const ReadWord& w : l.words) {
                nlohmann::json chars = nlohmann::json::array();
                // The confidence goes in as a number, not through fixed, so a float of 0.9 is
                // written as 0.8999999761581421.
                for (const ReadChar& c : w.chars)
                    chars.push_back({{"box", box_json(c.box)},
                                     {"text", encode_utf8(c.ch)},
                                     {"confidence", c.confidence},
                                     {"candidates", alternatives_text(c)}});
                words.push_back(
                    {{"box", box_json(w.box)}, {"text", word_text(w)}, {"chars", chars}});
            }
            // The baseline is given at the left edge of the line's box, not at column 0 as
            // LineMetrics holds it: its row at column c is row_at_left + slope * (c - left).
            // Heights and rows are left unrounded.
            lines.push_back(
                {{"box", box_json(l.box)},
                 {"baseline",
                  {{"row_at_left", l.metrics.baseline_at(l.box.left)}, {"slope", l.metrics.slope}}},
                 {"x_height", l.metrics.x_height},
                 {"cap_height", l.metrics.cap_height},
                 {"words", words}});
        }
        blocks.push_back({{"box", box_json(b.box)}, {"lines", lines}});
    }
    const nlohmann::json j = {{"type", "page"},
                              {"page", source.number},
                              {"file", source.file},
                              {"index", source.index},
                              {"rows", page.rows},
                              {"cols", page.cols},
                              {"skew_degrees", page.skew_degrees},
                              {"sauvola_k", page.sauvola_factor},
                              {"hairlines_joined", page.hairlines_joined},
                              {"blocks", blocks}};
    // The strings must be valid UTF-8, the file name included: dump by default throws on bytes
    // that are not.
    return j.dump() + "\n";
}

// The counts are the caller's; nothing here adds them up.
std::string report_end_line(int pages, int refused) {
    const nlohmann::json j = {{"type", "end"}, {"pages", pages}, {"refused", refused}};
    return j.dump() + "\n";
}

}  // namespace match
