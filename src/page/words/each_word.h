// Every word of a page in reading order, with whether it begins a
// sentence: a block begins one, and a word ending in . ! or ? ends one.
#pragma once

#include "page/model/page_result.h"

namespace match {

// visit(line, word, sentence_start); Page is ReadPage or const ReadPage.
template <class Page, class Visit>
void each_word(Page& page, Visit&& visit) {
    for (auto& block : page.blocks) {
        bool sentence_start = true;
        for (auto& line : block.lines)
            for (auto& w : line.words) {
                visit(line, w, sentence_start);
                const char32_t last = w.chars.empty() ? U' ' : w.chars.back().ch;
                sentence_start = last == U'.' || last == U'!' || last == U'?';
            }
    }
}

}  // namespace match
