/*
 * Writes a tab-separated row for each character under a heading given once at the start of the
 * run. The rows of a page follow its nesting, and each number starts again at 1 within its parent,
 * so the first five columns together name one character.
 */
#include <string>

#include "input/utf8.h"
#include "page/outputs/markup.h"
#include "page/outputs/page_writer.h"

namespace match {
namespace {

// TSV fields cannot hold tabs or line ends; no character read holds either.
std::string tsv_char(char32_t c) {
    // A tab or newline let through would shift or split the row's twelve fields.
    return c == U'\t' || c == U'\n' ? std::string("?") : encode_utf8(c);
}

class TsvWriter : public PageWriter {
  public:
    std::string start(const RunHeader&) const override {
        return "page\tblock\tline\tword\tchar\tleft\ttop\twidth\theight\ttext\tconfidence\tcandidat"
               "es"
               "\n";
    }

    std::string page(const ReadPage& page, const PageSource& source) const override {
        std::string out;
        for (size_t b = 0; b < page.blocks.size(); ++b)
            for (size_t l = 0; l < page.blocks[b].lines.size(); ++l) {
                const ReadLine& line = page.blocks[b].lines[l];
                for (size_t w = 0; w < line.words.size(); ++w)
                    for (size_t c = 0; c < line.words[w].chars.size(); ++c) {
                        const ReadChar& ch = line.words[w].chars[c];
                        // Indexes count from 0 and columns from 1: b=0, l=2, w=0, c=4 is written
                        // as 1, 3, 1, 5 after the page number.
                        out += std::to_string(source.number) + "\t" + std::to_string(b + 1) + "\t" +
                               std::to_string(l + 1) + "\t" + std::to_string(w + 1) + "\t" +
                               std::to_string(c + 1) + "\t" + std::to_string(ch.box.left) + "\t" +
                               std::to_string(ch.box.top) + "\t" + std::to_string(ch.box.cols()) +
                               "\t" + std::to_string(ch.box.rows()) + "\t" + tsv_char(ch.ch) +
                               "\t" + fixed(ch.confidence, 3) + "\t";
                        // Candidates are joined without a separator; a character with none leaves
                        // the last field empty.
                        for (char32_t a : ch.alternatives) out += tsv_char(a);
                        out += "\n";
                    }
            }
        return out;
    }
};

}  // namespace

std::unique_ptr<PageWriter> tsv_writer() {
    return std::make_unique<TsvWriter>();
}

}  // namespace match
