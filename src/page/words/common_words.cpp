/*
 * Answers whether a word is a frequent one by binary search in a fixed table, and lends out that
 * same table as a span. The table must stay in ascending order, or the search can miss words that
 * are in it. Its size is written out: with fewer than 148 words the rest would be empty views at
 * the end, which break that order, so the number must change with the list.
 */
#include "page/words/common_words.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

// Sorted, for binary search.
constexpr std::array<std::string_view, 148> kCommon = {
    "about",  "after", "again", "all",  "also",   "an",     "and",     "any",   "are",   "as",
    "at",     "back",  "be",    "been", "before", "but",    "by",      "came",  "can",   "come",
    "could",  "day",   "did",   "do",   "down",   "each",   "even",    "every", "first", "for",
    "from",   "get",   "give",  "go",   "good",   "great",  "had",     "has",   "have",  "he",
    "her",    "here",  "him",   "his",  "how",    "if",     "in",      "into",  "is",    "it",
    "its",    "just",  "know",  "last", "left",   "like",   "little",  "long",  "look",  "made",
    "make",   "man",   "many",  "may",  "me",     "men",    "might",   "more",  "most",  "much",
    "must",   "my",    "never", "new",  "no",     "not",    "now",     "of",    "off",   "old",
    "on",     "one",   "only",  "or",   "other",  "others", "our",     "out",   "over",  "own",
    "people", "said",  "same",  "say",  "see",    "she",    "should",  "so",    "some",  "still",
    "such",   "take",  "than",  "that", "the",    "their",  "them",    "then",  "there", "these",
    "they",   "thing", "think", "this", "those",  "three",  "through", "time",  "to",    "too",
    "two",    "under", "up",    "us",   "very",   "was",    "water",   "way",   "we",    "well",
    "went",   "were",  "what",  "when", "where",  "which",  "while",   "who",   "why",   "will",
    "with",   "work",  "would", "year", "years",  "yet",    "you",     "your"};

}  // namespace

// The caller lowers the word first: "the" is found, "The" is not.
bool is_common_word(std::string_view lower) {
    return std::binary_search(kCommon.begin(), kCommon.end(), lower);
}

std::span<const std::string_view> common_words() {
    // The array lasts as long as the program, so the span does not dangle.
    return kCommon;
}

}  // namespace match
