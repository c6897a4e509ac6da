/*
 * Tests a word's length and letters first, and asks the word lists only about a word that passes.
 */
#include "page/reading/sure_words.h"

#include <string>

#include "page/reading/reading_params.h"
#include "page/words/common_words.h"

namespace match {

bool is_plain_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool confident_word(const ReadWord& w, const Lexicon& lexicon) {
    if (w.chars.size() < kConfidentShortest.value) return false;
    std::string lower;
    for (const ReadChar& c : w.chars) {
        if (!is_plain_letter(c.ch) || c.ch != c.source.shape) return false;
        // The cast loses nothing, as only plain letters get here; "The" is looked up as "the".
        lower += static_cast<char>(c.ch >= U'a' ? c.ch : c.ch - U'A' + U'a');
    }
    return (lower.size() >= kConfidentLength.value || is_common_word(lower)) &&
           lexicon.contains(lower);
}

}  // namespace match
