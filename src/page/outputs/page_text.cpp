/*
 * Walks the blocks, lines and words in stored order; each line ends itself with a newline, so one
 * more before a later block leaves the blank line.
 */
#include "page/outputs/page_text.h"

#include "input/utf8.h"

namespace match {

std::string page_text(const ReadPage& page) {
    std::string text;
    for (size_t b = 0; b < page.blocks.size(); ++b) {
        if (b > 0) text += '\n';
        for (const ReadLine& line : page.blocks[b].lines) {
            for (size_t w = 0; w < line.words.size(); ++w) {
                if (w > 0) text += ' ';
                for (const ReadChar& c : line.words[w].chars) text += encode_utf8(c.ch);
            }
            text += '\n';
        }
    }
    return text;
}

}  // namespace match
