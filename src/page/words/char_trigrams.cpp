/*
 * Counts letter triples over a word list and keeps their smoothed log probabilities in one flat
 * table, so that a lookup only computes an index.
 */
#include "page/words/char_trigrams.h"

#include <cmath>

#include "page/words/words_params.h"

namespace match {
namespace {

// Anything outside a-z shares symbol 0 with the edge, so capitals must be lowered first.
int symbol(char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 1 : 0;
}

}  // namespace

CharTrigrams::CharTrigrams(std::span<const std::string> words) {
    constexpr size_t n = kSymbols;
    std::vector<double> counts(n * n * n, 0.0);
    for (const std::string& w : words) {
        // Two edges in front give the first letter a full context: "an" becomes "^^an^" and counts
        // ^^a, ^an and an^.
        const std::string s = std::string(2, kWordEdge) + w + kWordEdge;
        for (size_t i = 2; i < s.size(); ++i)
            counts[(symbol(s[i - 2]) * n + symbol(s[i - 1])) * n + symbol(s[i])] += 1.0;
        empty_ = false;
    }
    for (size_t ab = 0; ab < n * n; ++ab) {
        double total = 0.0;
        for (size_t c = 0; c < n; ++c) total += counts[ab * n + c];
        // Smoothing keeps unseen triples finite; after a pair never seen, each symbol gets 1/27.
        for (size_t c = 0; c < n; ++c)
            log_p_[ab * n + c] =
                static_cast<float>(std::log((counts[ab * n + c] + kTrigramSmoothing.value) /
                                            (total + kTrigramSmoothing.value * n)));
    }
}

double CharTrigrams::log_p(char a, char b, char c) const {
    constexpr int n = kSymbols;
    return log_p_[static_cast<size_t>((symbol(a) * n + symbol(b)) * n + symbol(c))];
}

}  // namespace match
