/*
 * Folds the words of each line into one, in their order, under a box covering them all; a line of
 * fewer than two words stays as it is.
 */
#include "page/reading/one_word_lines.h"

#include <iterator>
#include <utility>

namespace match {

void make_one_word_lines(ReadPage& page) {
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines) {
            if (l.words.size() < 2) continue;
            ReadWord whole;
            for (ReadWord& w : l.words) {
                whole.box = box_union(whole.box, w.box);
                whole.chars.insert(whole.chars.end(), std::make_move_iterator(w.chars.begin()),
                                   std::make_move_iterator(w.chars.end()));
            }
            // The characters have been moved out by now, so only emptied words are dropped.
            l.words.clear();
            l.words.push_back(std::move(whole));
        }
}

}  // namespace match
