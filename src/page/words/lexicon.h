// A word list to choose a word's reading by: the words of a list of one word
// a line (Debian's wamerican, /usr/share/dict/american-english, by default),
// lower-cased, only those of the letters a-z kept, sorted for lookups of
// words and of their beginnings, with the word model read beside it. Names
// the list holds only with a capital (Qom) are words only when read with
// one; abbreviations with capitals past their first letter (DAT, MHz) are
// left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/words/word_model.h"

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

    // The words that begin with a prefix, as a range of the sorted list;
    // empty when none does. A search walks it a letter at a time.
    struct Prefix {
        uint32_t lo = 0, hi = 0;
        bool empty() const { return lo >= hi; }
    };
    Prefix every_word() const { return {0, static_cast<uint32_t>(words_.size())}; }
    // Those of p (of `depth` letters) whose next letter is the lower-case c.
    Prefix narrow(Prefix p, size_t depth, char c) const;
    // Whether p's prefix of `length` letters is itself a word.
    bool is_word(Prefix p, size_t length) const {
        return !p.empty() && words_[p.lo].size() == length;
    }
    // The word model read with the list; none for a list on its own.
    const WordModel* model() const { return model_.get(); }
    void set_model(std::shared_ptr<const WordModel> model) { model_ = std::move(model); }

  private:
    std::vector<std::string> words_;  // names among them
    std::vector<std::string> names_;
    std::shared_ptr<const WordModel> model_;
};

// Throws std::runtime_error naming the path when it cannot be read.
Lexicon load_lexicon(const std::string& path);

// The list at path with the word model at model_path. Throws
// std::runtime_error naming the file that cannot be read.
Lexicon load_word_list(const std::string& path, const std::string& model_path);

// The first of kLexiconPaths that exists; empty when none does.
std::string default_lexicon_path();

}  // namespace match
