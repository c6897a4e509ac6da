// Character trigram statistics of a word list: how likely each letter is
// after the two before it (a word's edges count as a letter of their own),
// counted once from the list when it is loaded. They choose among the
// candidates of a word that no list word fits.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace match {

// The word's edge, before its first letter and after its last, as a symbol.
inline constexpr char kWordEdge = '^';

class CharTrigrams {
  public:
    CharTrigrams() = default;
    // Words of the letters a-z only.
    explicit CharTrigrams(std::span<const std::string> words);

    bool empty() const { return empty_; }
    // log P(c | a b) of lower-case letters or kWordEdge.
    double log_p(char a, char b, char c) const;

  private:
    static constexpr int kSymbols = 27;  // a-z and the edge
    std::array<float, kSymbols * kSymbols * kSymbols> log_p_{};
    bool empty_ = true;
};

}  // namespace match
