/*
 * Writes a run's pages as one ALTO XML document. The text of start leaves the Layout element open,
 * each call of page adds one Page element, and end closes what start opened, so the three must be
 * joined in that order. Within a page the path runs from blocks to lines to words, where
 * line_element also writes the spaces between words and splits off a hyphen at the line's end. The
 * writer keeps no state between calls: IDs are built from the page's number in the run, which must
 * therefore differ from page to page.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/utf8.h"
#include "page/outputs/markup.h"
#include "page/outputs/page_writer.h"

namespace match {
namespace {

// HPOS, VPOS, WIDTH and HEIGHT of a box, in pixels.
std::string place(const Box& b) {
    return "HPOS=\"" + std::to_string(b.left) + "\" VPOS=\"" + std::to_string(b.top) +
           "\" WIDTH=\"" + std::to_string(b.cols()) + "\" HEIGHT=\"" + std::to_string(b.rows()) +
           "\"";
}

// The baseline as two points, at the line box's two ends.
std::string baseline(const ReadLine& l) {
    // Rows are rounded to whole pixels. With base0 100 and slope 0.02, a line box from column 50
    // to 250 gives "50,101 250,105".
    const auto point = [&](int32_t col) {
        return std::to_string(col) + "," +
               std::to_string(std::lround(l.metrics.baseline_at(double(col))));
    };
    return point(l.box.left) + " " + point(l.box.right);
}

// Joins the boxes of characters from up to, but not including, to; an empty range gives a default
// Box.
Box box_of(const std::vector<ReadChar>& chars, size_t from, size_t to) {
    Box b;
    for (size_t i = from; i < to; ++i) b = box_union(b, chars[i].box);
    return b;
}

// A word ending in a hyphen at the end of its line: the word before the
// hyphen, and the hyphen.
bool hyphenated(const ReadWord& w) {
    // A word that is only a hyphen does not count: splitting it would leave a String with no
    // content.
    return w.chars.size() > 1 && w.chars.back().ch == U'-';
}

// The confidence comes in as a whole percentage and goes out as a fraction, 87 as "0.87". Only the
// text is escaped, so the id must already be fit for an attribute.
std::string string_element(const std::string& id, const std::string& text, const Box& b, int wc) {
    return "       <String ID=\"" + id + "\" CONTENT=\"" + xml_escaped(text) + "\" " + place(b) +
           " WC=\"" + fixed(wc / 100.0, 2) + "\"/>\n";
}

// number: the line's, as "page_line".
std::string line_element(const ReadLine& line, const std::string& number) {
    std::string out = "      <TextLine ID=\"line_" + number + "\" " + place(line.box) +
                      " BASELINE=\"" + baseline(line) + "\">\n";
    for (size_t w = 0; w < line.words.size(); ++w) {
        const ReadWord& word = line.words[w];
        const std::string sid = "string_" + number + "_" + std::to_string(w + 1);
        if (w > 0) {
            // The space fills the columns between two word boxes: with the word before ending at
            // column 120 and the next starting at 131, it starts at 121 and is 10 wide. Words that
            // touch or overlap get width 0, not a negative one.
            const Box& before = line.words[w - 1].box;
            out += "       <SP HPOS=\"" + std::to_string(before.right + 1) + "\" VPOS=\"" +
                   std::to_string(line.box.top) + "\" WIDTH=\"" +
                   std::to_string(std::max(0, word.box.left - before.right - 1)) + "\"/>\n";
        }
        // Only the line's last word is split; a hyphen ending an earlier word stays in that word's
        // text.
        const bool hyphen = w + 1 == line.words.size() && hyphenated(word);
        const size_t n = word.chars.size() - (hyphen ? 1 : 0);
        std::string text;
        for (size_t c = 0; c < n; ++c) text += encode_utf8(word.chars[c].ch);
        // Without its hyphen the word needs a smaller box, joined anew from the characters left.
        // The confidence is still taken over the whole word, hyphen included.
        out += string_element(sid, text, hyphen ? box_of(word.chars, 0, n) : word.box,
                              word_confidence(word));
        if (hyphen) out += "       <HYP CONTENT=\"-\" " + place(word.chars.back().box) + "/>\n";
    }
    return out + "      </TextLine>\n";
}

class AltoWriter : public PageWriter {
  public:
    std::string start(const RunHeader& run) const override {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<alto xmlns=\"http://www.loc.gov/standards/alto/ns-v4#\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation=\"http://www.loc.gov/standards/alto/ns-v4# "
               "http://www.loc.gov/alto/v4/alto-4-2.xsd\">\n"
               " <Description>\n  <MeasurementUnit>pixel</MeasurementUnit>\n"
               "  <Processing ID=\"reading\">\n"
               "   <processingCategory>contentGeneration</processingCategory>\n"
               "   <processingSoftware>\n    <softwareName>readpage</softwareName>\n"
               "    <softwareVersion>" +
               xml_escaped(run.version) +
               "</softwareVersion>\n   </processingSoftware>\n  </Processing>\n"
               " </Description>\n <Layout>\n";
    }

    std::string page(const ReadPage& page, const PageSource& source) const override {
        const std::string p = std::to_string(source.number);
        // The print space is the union of the block boxes, not the whole page, whose size goes
        // into the Page element.
        Box print;
        for (const ReadBlock& b : page.blocks) print = box_union(print, b.box);
        std::string out = "  <Page ID=\"page_" + p + "\" PHYSICAL_IMG_NR=\"" + p + "\" WIDTH=\"" +
                          std::to_string(page.cols) + "\" HEIGHT=\"" + std::to_string(page.rows) +
                          "\">\n   <PrintSpace " + place(print) + ">\n";
        // Lines are numbered through the whole page, not anew in each block, while words start
        // again at 1 in each line: string_3_7_2 is the second word of the seventh line on page 3.
        int line_no = 0;
        for (size_t b = 0; b < page.blocks.size(); ++b) {
            const ReadBlock& block = page.blocks[b];
            out += "    <TextBlock ID=\"block_" + p + "_" + std::to_string(b + 1) + "\" " +
                   place(block.box) + ">\n";
            for (const ReadLine& line : block.lines)
                out += line_element(line, p + "_" + std::to_string(++line_no));
            out += "    </TextBlock>\n";
        }
        return out + "   </PrintSpace>\n  </Page>\n";
    }

    std::string end(const RunTotals&) const override { return " </Layout>\n</alto>\n"; }
};

}  // namespace

// AltoWriter is local to this file, so callers get it only through this function and own what it
// returns.
std::unique_ptr<PageWriter> alto_writer() {
    return std::make_unique<AltoWriter>();
}

}  // namespace match
