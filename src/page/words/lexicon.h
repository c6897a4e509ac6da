// A word list to choose a word's reading by: the words of a list of one word
// a line (Debian's wamerican, /usr/share/dict/american-english, by default),
// lower-cased, only those of the letters a-z kept, sorted for lookups of
// words and of their beginnings, with the list's character trigrams. Names
// the list holds only with a capital (Qom) are words only when read with
// one; abbreviations with capitals past their first letter (DAT, MHz) are
// left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "page/words/char_trigrams.h"

namespace match {

// Where the list is looked for when none is named, in order.
inline constexpr const char* kLexiconPaths[] = {"/usr/share/dict/american-english",
                                                "/usr/share/dict/words"};

// The limits a word list is read within: its size (Debian's largest lists
// are under 7 MB) and a line's length (a word of the list is under 50).
inline constexpr size_t kMaxWordListBytes = size_t{64} << 20;
inline constexpr size_t kMaxWordLineBytes = 1000;

class Lexicon {
  public:
    Lexicon() = default;
    // names: the words (lower-cased) that are words only with a capital.
    explicit Lexicon(std::vector<std::string> words, std::vector<std::string> names = {});

    bool empty() const { return words_.empty(); }
    size_t size() const { return words_.size(); }
    // capital: the word as read begins with a capital.
    bool contains(std::string_view lower, bool capital = true) const;
    // Whether some word begins with prefix.
    bool has_prefix(std::string_view prefix) const;
    const CharTrigrams& trigrams() const { return trigrams_; }

  private:
    std::vector<std::string> words_;  // names among them
    std::vector<std::string> names_;
    CharTrigrams trigrams_;
};

// Throws std::runtime_error naming the path when it cannot be read.
Lexicon load_lexicon(const std::string& path);

// The first of kLexiconPaths that exists; empty when none does.
std::string default_lexicon_path();

}  // namespace match
