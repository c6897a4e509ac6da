/*
 * Walks the words of a page to measure how much of it lies in listed words, and adds the mean
 * confidence for the full score. Both parts are weighed by characters, so a long word counts for
 * more than a short one.
 */
#include "page/words/reading_score.h"

#include <cstddef>
#include <string>

#include "page/words/words_params.h"

namespace match {
namespace {

bool is_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Whether the word, less the marks before and after it, is a listed word of
// at least three letters.
bool listed(const ReadWord& word, const Lexicon& lexicon) {
    // "(the," is looked up as "the"; a word without letters ends with first == end and is too
    // short.
    size_t first = 0, end = word.chars.size();
    while (first < end && !is_letter(word.chars[first].ch)) ++first;
    while (end > first && !is_letter(word.chars[end - 1].ch)) --end;
    if (end - first < kListedLength.value) return false;
    std::string lower;
    for (size_t i = first; i < end; ++i) {
        const char32_t c = word.chars[i].ch;
        // A mark or digit left inside, as in "don't", makes the word unlisted.
        if (!is_letter(c)) return false;
        // Setting bit 0x20 lowers an ASCII letter: 'A' (0x41) becomes 'a' (0x61).
        lower += static_cast<char>(c | 0x20);
    }
    const char32_t initial = word.chars[first].ch;
    return lexicon.contains(lower, initial >= U'A' && initial <= U'Z');
}

}  // namespace

double listed_share(const ReadPage& page, const Lexicon& lexicon) {
    size_t all = 0, in_list = 0;
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) {
                // Marks count with their word: if "the" is listed, a page of "the," and "x1" has 4
                // of its 6 characters in listed words, a share of 0.67.
                all += w.chars.size();
                if (listed(w, lexicon)) in_list += w.chars.size();
            }
    return all == 0 ? 0.0 : double(in_list) / double(all);
}

double reading_score(const ReadPage& page, const Lexicon& lexicon) {
    double confidence = 0.0;
    size_t n = 0;
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words)
                for (const ReadChar& c : w.chars) {
                    confidence += c.confidence;
                    ++n;
                }
    return n == 0 ? 0.0 : listed_share(page, lexicon) + confidence / double(n);
}

}  // namespace match
