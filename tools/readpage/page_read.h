// A page as read: blocks, lines, words and characters with their boxes, each
// character with its reading, its confidence and its next candidates; and
// the whole read from a page's ink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lexicon.h"
#include "page_layout.h"
#include "page_ranking.h"
#include "raster.h"
#include "state/rank_tables.h"
#include "template_choice.h"

namespace match {

inline constexpr char32_t kUnknownChar = U'\uFFFD';

struct ReadChar {
    Box box;
    char32_t ch = kUnknownChar;
    float confidence = 0.0f;             // 0 to 1
    std::vector<char32_t> alternatives;  // the next candidates, best first
    // With a learned ranking, each alternative's probability (as confidence
    // is the reading's); else empty.
    std::vector<float> alternative_confidence;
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
    // How the page was binarised: Sauvola's k (0 with a fixed threshold) and
    // whether its faint thin strokes were joined to the ink (a second reading).
    double sauvola_factor = 0.0;
    bool hairlines_joined = false;
    std::vector<ReadBlock> blocks;

    size_t char_count() const;
};

struct ReaderSettings {
    ItemWeights weights = kPageWeights;
    int threads = 0;                   // 0: one per core
    const Lexicon* lexicon = nullptr;  // none: every word read by its shapes alone
    bool split = true;                 // touching characters cut where the pieces fit better
    bool merge = true;                 // pieces of a broken letter read as one where it fits better
    bool adapt = false;  // a second pass with templates from the page (needs a lexicon)
};

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates,
                   const ReaderSettings& settings);

// Lines in reading order, one space between words, a blank line between blocks.
std::string page_text(const ReadPage& page);

}  // namespace match
