/*
 * Loads a word list and answers lookups of words and of their beginnings by binary search.
 * load_lexicon parts the lines into plain words and names; the constructor merges both into one
 * sorted list, keeps the names apart as well, and counts the trigrams over the merged list. The
 * lookups rely on both vectors being sorted, so a change to either must restore its order.
 */
#include "page/words/lexicon.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "input/text_file.h"

namespace match {
namespace {

// The word lower-cased, or empty when it holds anything but letters a-z.
std::string plain_lower(std::string_view word) {
    std::string out;
    for (char c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // One foreign character rejects the whole word: "don't" gives an empty string, not "dont".
        if (c < 'a' || c > 'z') return {};
        out += c;
    }
    return out;
}

void sort_unique(std::vector<std::string>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

bool holds(const std::vector<std::string>& sorted, std::string_view w) {
    return std::binary_search(sorted.begin(), sorted.end(), w,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

}  // namespace

Lexicon::Lexicon(std::vector<std::string> words, std::vector<std::string> names)
    : words_(std::move(words)) {
    // words_ must be sorted before the loop below searches it; names_ comes out sorted because the
    // names are walked in order.
    sort_unique(words_);
    sort_unique(names);
    // A name that is also a plain word is a plain word.
    for (std::string& n : names)
        if (!holds(words_, n)) names_.push_back(std::move(n));
    words_.insert(words_.end(), names_.begin(), names_.end());
    sort_unique(words_);
    trigrams_ = CharTrigrams(words_);
}

bool Lexicon::contains(std::string_view lower, bool capital) const {
    // With "qom" only among the names, it is found when read with a capital and not otherwise; a
    // plain word is found either way.
    return holds(words_, lower) && (capital || !holds(names_, lower));
}

bool Lexicon::has_prefix(std::string_view prefix) const {
    // Words with this beginning stand together from the first word not less than it, so testing
    // that one is enough: "th" among "ten", "the" and "tie" lands on "the".
    const auto it = std::lower_bound(words_.begin(), words_.end(), prefix,
                                     [](std::string_view a, std::string_view b) { return a < b; });
    return it != words_.end() && std::string_view(*it).substr(0, prefix.size()) == prefix;
}

Lexicon load_lexicon(const std::string& path) {
    const std::string text = read_file_within(path, kMaxWordListBytes, "word list");
    std::vector<std::string> words, names;
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    size_t number = 0;
    for (std::string_view rest(text); !rest.empty();) {
        // Without a final newline find gives npos, and the minimum takes the rest of the text as
        // the last line.
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++number;
        if (line.size() > kMaxWordLineBytes)
            throw std::runtime_error("word list " + path + " line " + std::to_string(number) +
                                     ": " + std::to_string(line.size()) +
                                     " bytes, more than the limit of " +
                                     std::to_string(kMaxWordLineBytes));
        std::string w = plain_lower(line);
        // Empty lines are dropped here too, so line.begin() + 1 and line.front() below are valid.
        if (w.empty()) continue;
        // A capital after the first letter: abbreviations (DAT, MHz), and the
        // few names such as McDonald with them, left out.
        if (std::any_of(line.begin() + 1, line.end(), upper)) continue;
        (upper(line.front()) ? names : words).push_back(std::move(w));
    }
    return Lexicon(std::move(words), std::move(names));
}

std::string default_lexicon_path() {
    std::error_code ec;
    for (const char* p : kLexiconPaths)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

}  // namespace match
