/*
 * Keeps a word list sorted and free of duplicates, so that whole words and prefixes are found by
 * binary search. Loading takes one word per line, lower-cased. The lookups do not change case
 * themselves, so they must be given lower-case text.
 */
#include "lexicon.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace match {
namespace {

// The word lower-cased, or empty when it holds anything but letters a-z.
std::string plain_lower(std::string_view word) {
    std::string out;
    for (char c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // One other character, such as a space or an apostrophe, rejects the whole line instead of
        // being skipped.
        if (c < 'a' || c > 'z') return {};
        out += c;
    }
    return out;
}

}  // namespace

Lexicon::Lexicon(std::vector<std::string> words) : words_(std::move(words)) {
    std::sort(words_.begin(), words_.end());
    // unique removes only neighbouring duplicates, so the sort must come first; the trigrams are
    // then built from the final list.
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    trigrams_ = CharTrigrams(words_);
}

bool Lexicon::contains(std::string_view lower) const {
    return std::binary_search(words_.begin(), words_.end(), lower,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

bool Lexicon::has_prefix(std::string_view prefix) const {
    const auto it = std::lower_bound(words_.begin(), words_.end(), prefix,
                                     [](std::string_view a, std::string_view b) { return a < b; });
    // Words that begin with the prefix stand together from the first word not less than it, so one
    // look is enough: for "ca" among "bus", "car" and "cat" the search lands on "car".
    return it != words_.end() && std::string_view(*it).substr(0, prefix.size()) == prefix;
}

Lexicon load_lexicon(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read word list " + path);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        std::string w = plain_lower(line);
        if (!w.empty()) words.push_back(std::move(w));
    }
    // getline also stops at a read error; bad() tells that from the normal end of the file.
    if (in.bad()) throw std::runtime_error("cannot read word list " + path);
    return Lexicon(std::move(words));
}

std::string default_lexicon_path() {
    std::error_code ec;
    // The first path that is a regular file wins; with the error code a missing one counts as
    // false instead of throwing.
    for (const char* p : kLexiconPaths)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

}  // namespace match
