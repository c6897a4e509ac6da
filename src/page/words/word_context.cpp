#include "page/words/word_context.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "page/words/common_words.h"
#include "page/words/trigram_choice.h"
#include "page/words/words_params.h"

namespace match {
namespace {

bool is_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool is_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
char lower(char32_t c) {
    return static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
}

// A character read by the templates (a letter or a digit), not a mark.
bool from_templates(const ReadChar& c) {
    return is_letter(c.ch) || is_digit(c.ch);
}

bool is_upper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

// A letter whose case differs from the one before it, except a capital's
// lower-case second letter ("The"; "IBM" keeps its case throughout).
bool changes_case(const std::vector<char32_t>& before, char32_t c) {
    if (before.empty() || !is_letter(before.back()) || !is_letter(c)) return false;
    if (before.size() == 1) return !is_upper(before.back()) && is_upper(c);
    return is_upper(before.back()) != is_upper(c);
}

// What the k-th candidate of c costs (in half steps): by the ranking's
// probabilities when known, else by its place; capped.
int place_cost(const ReadChar& c, size_t k) {
    const int cap = 2 * kMaxStepCost.value;
    if (const auto nats = alternative_nats(c, k))
        return std::min(cap, static_cast<int>(std::lround(kHalfStepsPerNat.value * *nats)));
    return std::min(cap, 2 * static_cast<int>(k));
}

struct Search {
    std::span<const ReadChar> run;
    const Lexicon& lexicon;
    int budget = 0;
    std::string prefix;
    std::vector<char32_t> chosen, best;
    int best_cost = 0;
    bool found = false;

    // Costs are counted in half steps.
    void visit(size_t at, int cost) {
        if (found && cost - kCommonBonus.value >= best_cost) return;
        if (at == run.size()) {
            const int paid = cost - (is_common_word(prefix) ? kCommonBonus.value : 0);
            if (lexicon.contains(prefix, is_upper(chosen.front())) &&
                (!found || paid < best_cost)) {
                best = chosen;
                best_cost = paid;
                found = true;
            }
            return;
        }
        const ReadChar& c = run[at];
        for (size_t k = 0; k <= c.alternatives.size() && k < kContextDepth.value; ++k) {
            const char32_t cand = k == 0 ? c.ch : c.alternatives[k - 1];
            if (!is_letter(cand)) continue;
            const int step =
                place_cost(c, k) + (changes_case(chosen, cand) ? kCaseChangeHalfSteps.value : 0);
            if (cost + step > budget) break;
            prefix.push_back(lower(cand));
            if (lexicon.has_prefix(prefix)) {
                chosen.push_back(cand);
                visit(at + 1, cost + step);
                chosen.pop_back();
            }
            prefix.pop_back();
        }
    }
};

// The cheapest word of the list the run's candidates spell within the
// budget (found false when none does).
Search cheapest_word(std::span<const ReadChar> run, const Lexicon& lexicon) {
    Search s{run, lexicon, 2 * context_budget(run.size()), {}, {}, {}, 0, false};
    s.visit(0, 0);
    return s;
}

std::string lower_word(std::span<const ReadChar> run) {
    std::string out;
    for (const ReadChar& c : run) out += lower(c.ch);
    return out;
}

bool mostly_digits(std::span<const ReadChar> run) {
    size_t digits = 0;
    for (const ReadChar& c : run) digits += is_digit(c.ch) ? 1 : 0;
    return 2 * digits >= run.size();
}

void take(ReadChar& c, char32_t reading) {
    if (c.ch == reading) return;
    const auto at = std::find(c.alternatives.begin(), c.alternatives.end(), reading);
    if (c.alternative_confidence.size() == c.alternatives.size()) {
        const auto k = at - c.alternatives.begin();
        const float p = at == c.alternatives.end() ? 0.0f : c.alternative_confidence[size_t(k)];
        if (at != c.alternatives.end())
            c.alternative_confidence.erase(c.alternative_confidence.begin() + k);
        c.alternative_confidence.insert(c.alternative_confidence.begin(), c.confidence);
        c.confidence = p;
    }
    if (at != c.alternatives.end()) c.alternatives.erase(at);
    c.alternatives.insert(c.alternatives.begin(), c.ch);
    c.ch = reading;
}

// A number: its letters read as the digits among their next candidates, when
// every one has one near the top.
bool read_as_number(std::span<ReadChar> chars) {
    std::vector<char32_t> digits;
    for (const ReadChar& c : chars) {
        if (!from_templates(c)) {
            digits.push_back(c.ch);
            continue;
        }
        char32_t d = is_digit(c.ch) ? c.ch : 0;
        for (size_t k = 0; d == 0 && k < c.alternatives.size() && k < kDigitDepth.value; ++k)
            if (is_digit(c.alternatives[k])) d = c.alternatives[k];
        if (d == 0) return false;
        digits.push_back(d);
    }
    for (size_t i = 0; i < chars.size(); ++i)
        if (from_templates(chars[i])) take(chars[i], digits[i]);
    return true;
}

// Digits in it, or template characters on both sides of a , or . (2,000 and
// 7.40 however misread): a word that is likely a number.
bool number_like(std::span<const ReadChar> chars) {
    bool digit = false, inner_point = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        digit = digit || is_digit(chars[i].ch);
        const bool point = chars[i].ch == U',' || chars[i].ch == U'.';
        if (point && i > 0 && i + 1 < chars.size() && from_templates(chars[i - 1]) &&
            from_templates(chars[i + 1]))
            inner_point = true;
    }
    return digit || inner_point;
}

void correct_word(ReadWord& word, const Lexicon& lexicon) {
    auto& chars = word.chars;
    if (number_like(chars) && read_as_number(chars)) return;
    for (size_t i = 0; i < chars.size();) {
        size_t j = i;
        while (j < chars.size() && from_templates(chars[j])) ++j;
        if (j == i) {
            ++i;
            continue;
        }
        const std::span<ReadChar> run(chars.data() + i, j - i);
        std::vector<char32_t> reading = lexicon_reading(run, lexicon);
        if (reading.empty() && !lexicon.contains(lower_word(run), is_upper(run.front().ch)))
            reading = trigram_reading(run, lexicon.trigrams());
        for (size_t k = 0; k < reading.size(); ++k) take(run[k], reading[k]);
        i = j;
    }
}

// The run of template characters around position i of chars: [from, to).
std::pair<size_t, size_t> run_around(const std::vector<ReadChar>& chars, size_t i) {
    size_t from = i, to = i + 1;
    while (from > 0 && from_templates(chars[from - 1])) --from;
    while (to < chars.size() && from_templates(chars[to])) ++to;
    return {from, to};
}

// A capital inside a sentence is less likely than a small letter.
int capital_cost(const Search& s, bool sentence_start) {
    return !sentence_start && !s.best.empty() && is_upper(s.best.front()) ? kMidCapitalCost.value
                                                                          : 0;
}

// The run of letters around character i that a cut of it would change;
// none when no cut of it is weighed (a mark, a lone letter, a number).
std::optional<std::pair<size_t, size_t>> cut_run(const ReadWord& word, size_t i) {
    if (!from_templates(word.chars[i])) return std::nullopt;
    const auto [from, to] = run_around(word.chars, i);
    const std::span<const ReadChar> as_read(word.chars.data() + from, to - from);
    if (as_read.size() < 2 || mostly_digits(as_read)) return std::nullopt;
    return std::pair{from, to};
}

// The least that run[i] may cost as the list's search prices it when read
// as the letter l (case aside); none when no candidate it looks at is l.
std::optional<int> letter_cost(const ReadChar& c, char l) {
    for (size_t k = 0; k <= c.alternatives.size() && k < kContextDepth.value; ++k) {
        const char32_t cand = k == 0 ? c.ch : c.alternatives[k - 1];
        if (is_letter(cand) && lower(cand) == l) return place_cost(c, k);
    }
    return std::nullopt;
}

// A bound below what the search can pay for a word spelt by the run with
// its character i cut in two, whatever the pieces read as: a rare word
// costs at least nothing; a common one of the list (with its bonus) at
// least what the other characters' candidates cost to spell it.
int least_cut_cost(std::span<const ReadChar> run, size_t i, const Lexicon& lexicon) {
    int least = 0;
    for (const std::string_view w : common_words()) {
        if (w.size() != run.size() + 1 || !lexicon.contains(w)) continue;
        int cost = 0;
        bool spelt = true;
        for (size_t p = 0; p < w.size() && spelt; ++p) {
            if (p == i || p == i + 1) continue;  // the pieces: any letter
            const std::optional<int> c = letter_cost(run[p < i ? p : p - 1], w[p]);
            spelt = c.has_value();
            cost += c.value_or(0);
        }
        if (spelt) least = std::min(least, cost - kCommonBonus.value);
    }
    return least;
}

}  // namespace

bool split_may_pay(const ReadWord& word, size_t i, const Lexicon& lexicon, bool sentence_start) {
    const auto at = cut_run(word, i);
    if (!at) return false;
    const std::span<const ReadChar> as_read(word.chars.data() + at->first, at->second - at->first);
    const Search whole = cheapest_word(as_read, lexicon);
    if (!whole.found) return true;
    // take_split's test with the cut word at its cheapest and no capital.
    return whole.best_cost + capital_cost(whole, sentence_start) >
           least_cut_cost(as_read, i - at->first, lexicon) + kSplitCost.value;
}

bool take_split(ReadWord& word, size_t i, ReadChar left, ReadChar right, const Lexicon& lexicon,
                bool sentence_start) {
    const auto at = cut_run(word, i);
    if (!at || !from_templates(left) || !from_templates(right)) return false;
    const auto [from, to] = *at;
    const std::span<const ReadChar> as_read(word.chars.data() + from, to - from);
    std::vector<ReadChar> cut(word.chars.begin(), word.chars.end());
    cut[i] = std::move(left);
    cut.insert(cut.begin() + static_cast<ptrdiff_t>(i) + 1, std::move(right));
    const std::span<ReadChar> run(cut.data() + from, to - from + 1);
    const Search split = cheapest_word(run, lexicon);
    if (!split.found) return false;
    const Search whole = cheapest_word(as_read, lexicon);
    if (whole.found && whole.best_cost + capital_cost(whole, sentence_start) <=
                           split.best_cost + capital_cost(split, sentence_start) + kSplitCost.value)
        return false;
    for (size_t k = 0; k < split.best.size(); ++k) take(run[k], split.best[k]);
    word.chars = std::move(cut);
    return true;
}

int context_budget(size_t n) {
    return kBudgetBase.value + static_cast<int>(n) / kLettersPerStep.value;
}

// A word of one letter: a, A or I when one of them is the next candidate.
std::vector<char32_t> one_letter_word(const ReadChar& c) {
    const auto word = [](char32_t x) { return x == U'a' || x == U'A' || x == U'I'; };
    if (word(c.ch) || !is_letter(c.ch)) return {};
    if (!c.alternatives.empty() && word(c.alternatives.front())) return {c.alternatives.front()};
    return {};
}

std::vector<char32_t> lexicon_reading(std::span<const ReadChar> run, const Lexicon& lexicon) {
    if (mostly_digits(run)) return {};
    if (run.size() == 1) return one_letter_word(run.front());
    return cheapest_word(run, lexicon).best;
}

void apply_context(ReadPage& page, const Lexicon& lexicon) {
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines)
            for (ReadWord& w : l.words) correct_word(w, lexicon);
}

}  // namespace match
