// A shape class read as one character on a page: the framed characters
// are grouped by shape (shape_classes.h); where a class's members in words
// read with confidence (sure_words.h) agree on one plain letter (at least
// kClassVotes of them and kClassAgree of all such members), each other
// member read as something else outside such a word is read as that letter,
// its own reading kept as its first alternative (a digit of a number
// stays a digit). The context then reads
// the words as usual: a member whose word the list holds only with its own
// reading takes it back, so the class speaks where the words do not
// demand otherwise. Returns how many characters the classes changed.
#pragma once

#include <cstddef>

#include "page/model/page_result.h"
#include "page/words/lexicon.h"

namespace match {

size_t read_classes_as_one(ReadPage& page, const Lexicon& lexicon, double match);

}  // namespace match
