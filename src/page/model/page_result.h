// A page as read: blocks, lines, words and characters with their boxes, each
// character with its reading, its confidence and its next candidates. The
// passes over words read and amend it; the outputs write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/raster.h"
#include "page/model/layout.h"
#include "page/model/model_params.h"

namespace match {

inline constexpr char32_t kUnknownChar = U'\uFFFD';

struct ReadChar;

// What a character's reading was made from, for the passes that read it
// again; emptied once the page is read.
struct CharSource {
    PageChar ink;               // its pieces of ink
    Bitmap frame;               // as it was recognised; empty for a mark
    char32_t shape = 0;         // its reading by its shape alone, before the word list
    std::vector<ReadChar> cut;  // a cut the word list may take: its two pieces as read
    bool cut_deferred = false;  // its cuts are tried only where its word could take one
};

struct ReadChar {
    Box box;
    char32_t ch = kUnknownChar;
    float confidence = 0.0f;             // 0 to 1
    std::vector<char32_t> alternatives;  // the next candidates, best first
    // With a learned ranking, each alternative's probability (as confidence
    // is the reading's); else empty.
    std::vector<float> alternative_confidence;
    CharSource source;
};

// What taking alternative k (0: the reading itself) costs against the
// reading, in nats of the ranking's probabilities; nothing when they are
// not known.
std::optional<double> alternative_nats(const ReadChar& c, size_t k);

struct ReadWord {
    Box box;
    std::vector<ReadChar> chars;
};

struct ReadLine {
    Box box;
    LineMetrics metrics;
    std::vector<ReadWord> words;
};

struct ReadBlock {
    Box box;
    std::vector<ReadLine> lines;
};

struct ReadPage {
    int32_t rows = 0, cols = 0;
    double skew_degrees = 0.0;
    int turn_degrees = 0;  // the quarter turns, clockwise, that set the page upright
    bool mirrored = false;  // read mirrored left to right (before the turn)
    // How the page was binarised: Sauvola's k (0 with a fixed threshold) and
    // whether its faint thin strokes were joined to the ink (a second reading).
    double sauvola_factor = 0.0;
    bool hairlines_joined = false;
    // How a second reading went ("kept", "not better", "skipped: why",
    // "failed: why"); empty when none was called for.
    std::string second_reading;
    std::vector<ReadBlock> blocks;

    size_t char_count() const;
};

// Calls f(c) for every character of the page, in reading order.
template <class F>
void for_each_char(const ReadPage& page, F&& f) {
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words)
                for (const ReadChar& c : w.chars) f(c);
}

// Whether the page read holds text (kTextConfidence): not when every
// character is U+FFFD or a mark, nor when its letters and digits are read
// no more surely than noise's.
bool holds_text(const ReadPage& page);

// Every character's source emptied: the page as the outputs need it.
void release_sources(ReadPage& page);

}  // namespace match
