/*
 * Works on a page already read: it prices a character's candidates, counts characters, judges
 * whether the page is text and drops what only the re-reading passes need.
 */
#include "page/model/page_result.h"

#include <algorithm>
#include <cmath>

namespace match {

std::optional<double> alternative_nats(const ReadChar& c, size_t k) {
    // Tested before k, so even k = 0 gives nothing when the two lists differ in length.
    if (c.alternative_confidence.size() != c.alternatives.size()) return std::nullopt;
    if (k == 0) return 0.0;
    if (k > c.alternatives.size()) return std::nullopt;
    // k counts from 1 here. A confidence of 0.9 against 0.09 costs ln 10, about 2.30; the floor
    // keeps a zero probability from making the ratio infinite.
    return std::log(std::max<double>(c.confidence, kLeastOdds.value) /
                    std::max<double>(c.alternative_confidence[k - 1], kLeastOdds.value));
}

size_t ReadPage::char_count() const {
    size_t n = 0;
    for (const ReadBlock& b : blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) n += w.chars.size();
    return n;
}

// Assigning an empty CharSource also drops the nested cut characters; boxes, readings and
// candidates stay.
void release_sources(ReadPage& page) {
    for (ReadBlock& b : page.blocks)
        for (ReadLine& l : b.lines)
            for (ReadWord& w : l.words)
                for (ReadChar& c : w.chars) c.source = {};
}

bool holds_text(const ReadPage& page) {
    const auto letter = [](char32_t c) {
        // From 0x80 up, everything but U+FFFD counts as a letter; in ASCII, punctuation does not.
        if (c >= 0x80) return c != kUnknownChar;
        return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    };
    double sum = 0.0;
    size_t letters = 0;
    for_each_char(page, [&](const ReadChar& c) {
        if (!letter(c.ch)) return;
        ++letters;
        sum += double(c.confidence);
    });
    // The count is tested first, so a page without letters is no text and nothing is divided by
    // zero.
    return letters > 0 && sum / double(letters) >= kTextConfidence.value;
}

}  // namespace match
