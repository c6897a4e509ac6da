/*
 * Goes through a line's words once, left to right, and appends each one that continues its
 * predecessor to that word, widening its box to cover both.
 */
#include "word_joins.h"

#include <utility>

namespace match {
namespace {

bool closing_mark(char32_t c) {
    return c == U'.' || c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?';
}

bool all_digits(const ReadWord& w, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (w.chars[i].ch < U'0' || w.chars[i].ch > U'9') return false;
    // An empty range does not count as digits.
    return to > from;
}

}  // namespace

bool continues(const ReadWord& a, const ReadWord& b) {
    if (a.chars.empty() || b.chars.empty()) return false;
    bool marks = true;
    for (const ReadChar& c : b.chars) marks = marks && closing_mark(c.ch);
    if (marks) return true;
    const size_t n = a.chars.size();
    // "2," and "000" join: one digit, then the comma, then exactly three digits.
    return n >= 2 && a.chars.back().ch == U',' && all_digits(a, 0, n - 1) && b.chars.size() == 3 &&
           all_digits(b, 0, 3);
}

void join_words(ReadLine& line) {
    std::vector<ReadWord> out;
    for (ReadWord& w : line.words) {
        // The test is against the word as joined so far, so "1,", "234" and "!" become one word.
        if (!out.empty() && continues(out.back(), w)) {
            out.back().box = box_union(out.back().box, w.box);
            for (ReadChar& c : w.chars) out.back().chars.push_back(std::move(c));
            continue;
        }
        out.push_back(std::move(w));
    }
    line.words = std::move(out);
}

}  // namespace match
