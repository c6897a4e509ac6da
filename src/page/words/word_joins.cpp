/*
 * Merges pieces of text that belong together, working on lines already parted into words. Each
 * pass moves its items one by one into a fresh list and tests every item against the last one kept
 * there, then puts the list in place of the old one. A merged word can therefore take up the next
 * one as well. The tests go by the characters as read now, not by their other candidates.
 */
#include "page/words/word_joins.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "page/marks/marks_params.h"
#include "page/words/words_params.h"

namespace match {
namespace {

bool closing_mark(char32_t c) {
    return c == U'.' || c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?';
}

// The range is [from, to), and an empty one is not a number.
bool all_digits(const ReadWord& w, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (w.chars[i].ch < U'0' || w.chars[i].ch > U'9') return false;
    return to > from;
}

// The word's small letters a-z, the closing marks after them left out;
// empty when it holds anything else.
std::string small_letters(const ReadWord& w) {
    std::string out;
    size_t end = w.chars.size();
    while (end > 0 && closing_mark(w.chars[end - 1].ch)) --end;
    for (size_t i = 0; i < end; ++i) {
        const char32_t c = w.chars[i].ch;
        if (c < U'a' || c > U'z') return {};
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool parted_word(const ReadWord& a, const ReadWord& b, const Lexicon& lexicon) {
    if (a.chars.size() != small_letters(a).size()) return false;  // a ends in a mark
    const std::string x = small_letters(a), y = small_letters(b);
    if (x.empty() || y.empty() || x.size() + y.size() < kSplitWordLength.value) return false;
    // With "sa" and "id" the list must hold "said" but not both halves. Two halves that are both
    // words stay apart, since the gap between them may be a real one.
    return lexicon.contains(x + y, false) &&
           !(lexicon.contains(x, false) && lexicon.contains(y, false));
}

// The line's middle gap between words, in columns.
double median_gap(const ReadLine& l) {
    std::vector<int32_t> gaps;
    for (size_t i = 1; i < l.words.size(); ++i)
        gaps.push_back(l.words[i].box.left - l.words[i - 1].box.right - 1);
    if (gaps.empty()) return 0.0;
    // Only the middle element is put in its place. An even count takes the upper of the two
    // middles: gaps 3 and 8 give 8.
    std::nth_element(gaps.begin(), gaps.begin() + long(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

void join_into(ReadWord& a, ReadWord& b) {
    // The characters of b are moved out, so the caller must drop b afterwards.
    a.box = box_union(a.box, b.box);
    for (ReadChar& c : b.chars) a.chars.push_back(std::move(c));
}

}  // namespace

bool continues(const ReadWord& a, const ReadWord& b) {
    if (a.chars.empty() || b.chars.empty()) return false;
    bool marks = true;
    for (const ReadChar& c : b.chars) marks = marks && closing_mark(c.ch);
    if (marks) return true;
    // For "2," and "000", n is 2: one digit before the comma, then exactly three characters, all
    // digits.
    const size_t n = a.chars.size();
    return n >= 2 && a.chars.back().ch == U',' && all_digits(a, 0, n - 1) && b.chars.size() == 3 &&
           all_digits(b, 0, 3);
}

void join_words(ReadLine& line) {
    std::vector<ReadWord> out;
    for (ReadWord& w : line.words) {
        if (!out.empty() && continues(out.back(), w)) {
            join_into(out.back(), w);
            continue;
        }
        out.push_back(std::move(w));
    }
    line.words = std::move(out);
}

void join_split_words(ReadPage& page, const Lexicon& lexicon) {
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines) {
            // Measured before any join, so that joins do not shift the line's own measure.
            const double narrow = kPartedGap.value * median_gap(l);
            std::vector<ReadWord> out;
            for (ReadWord& w : l.words) {
                if (!out.empty() && w.box.left - out.back().box.right - 1 < narrow &&
                    parted_word(out.back(), w, lexicon)) {
                    join_into(out.back(), w);
                    continue;
                }
                out.push_back(std::move(w));
            }
            l.words = std::move(out);
        }
}

void join_quotes(ReadWord& word, double x_height) {
    std::vector<ReadChar> out;
    for (ReadChar& c : word.chars) {
        // Once a pair is made its character is a double quote, so a third single quote starts
        // afresh and four in a row give two doubles.
        if (!out.empty() && out.back().ch == U'\'' && c.ch == U'\'' &&
            c.box.left - out.back().box.right <= kQuotePairGap.value * x_height) {
            // Only the character and its box change; the confidence and candidates stay those of
            // the first quote.
            out.back().ch = U'"';
            out.back().box = box_union(out.back().box, c.box);
            continue;
        }
        out.push_back(std::move(c));
    }
    word.chars = std::move(out);
}

void finish_lines(ReadPage& page) {
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines) {
            join_words(l);
            for (ReadWord& w : l.words) join_quotes(w, l.metrics.x_height);
        }
}

}  // namespace match
