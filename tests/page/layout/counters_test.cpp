// Counters, the paper a glyph's ink encloses: how they are counted, and how
// they sway a reading between look-alikes with and without one (h and b,
// c and e, 5 and 6) where the ranking's probabilities are close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "input/char_names.h"
#include "page/characters/char_choice.h"
#include "page/layout/char_counters.h"

namespace match {
namespace {

TEST(Counters, EnclosedPaperCountsOpenPaperAndSpecksDoNot) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int expected;
    };
    const Case cases[] = {
        {"o", {".###.", "#...#", "#...#", "#...#", ".###."}, 1},
        {"c", {".###.", "#....", "#....", "#....", ".###."}, 0},
        {"8", {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}, 2},
        // A hole of two pixels in a stroke is noise, not a counter.
        {"speck", {"####", "#..#", "####"}, 0},
        // Paper that reaches the glyph's edge is not enclosed.
        {"u", {"#...#", "#...#", "#...#", ".###."}, 0},
        // Ink touching only at a corner still closes a counter (the ink's
        // pieces are 8-connected, so its paper is 4-connected).
        {"corner", {"###.", "#..#", "#..#", "####"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(counters_of(test::from_rows(c.rows)), c.expected) << c.what;
}

TEST(Counters, TheCommonShapesOfLettersAndDigits) {
    for (const char32_t c : std::u32string(U"beopqg0689BDOPQR"))
        EXPECT_EQ(expected_counter(c), Counter::some) << char(c);
    for (const char32_t c : std::u32string(U"chnmrsu12357CEHMS"))
        EXPECT_EQ(expected_counter(c), Counter::none) << char(c);
    // Open or closed by the face (a, d and 4 have both forms at small sizes),
    // and marks.
    for (const char32_t c : std::u32string(U"ad4.,"))
        EXPECT_EQ(expected_counter(c), Counter::either) << char(c);
}

PageTemplates chars_only() {
    PageTemplates set;
    set.chars = decode_utf8(kDefaultChars);
    return set;
}

int16_t template_of(const PageTemplates& set, char32_t c) {
    return int16_t(std::find(set.chars.begin(), set.chars.end(), c) - set.chars.begin());
}

// A frame ranked with the learned ranking: the characters of text best
// first, with these probabilities.
CharRecognition ranked(const PageTemplates& set, const std::u32string& text,
                       const std::vector<float>& probabilities) {
    CharRecognition r;
    r.fitted = true;
    for (const char32_t c : text) {
        r.order.push_back(template_of(set, c));
        r.outcome.candidates.push_back(template_of(set, c));
    }
    r.outcome.probabilities = probabilities;
    return r;
}

// A tall character standing on the baseline of a line whose baseline is at
// row 100, x-height 20 and cap height 30, with this many counters.
CharPlace tall(int counters) {
    LineMetrics m;
    m.base0 = 100.0;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    CharPlace p = place_of(Box{70, 50, 99, 63}, m);
    p.counters = counters;
    return p;
}

TEST(Counters, AGlyphsCountersSwayACloseReading) {
    const PageTemplates set = chars_only();
    struct Case {
        std::u32string order;
        std::vector<float> probabilities;
        int counters;
        char32_t expected;
    };
    const Case cases[] = {
        {U"bhk", {0.55f, 0.40f, 0.05f}, 0, U'h'},   // no bowl: not b
        {U"bhk", {0.55f, 0.40f, 0.05f}, 1, U'b'},   // a bowl: b stands
        {U"hbk", {0.55f, 0.40f, 0.05f}, 1, U'b'},   // a bowl: no h
        {U"bhk", {0.55f, 0.40f, 0.05f}, -1, U'b'},  // not counted: the ranking's order
        {U"bhk", {0.90f, 0.08f, 0.02f}, 0, U'b'},   // a sure reading is not overturned
        {U"bhk", {0.30f, 0.69f, 0.01f}, 1, U'b'},   // a bowl outweighs a likelier h
        // A digit's counter counts for more: no word list mends a number.
        {U"bhk", {0.70f, 0.15f, 0.15f}, 0, U'b'},
        {U"653", {0.70f, 0.15f, 0.15f}, 0, U'5'},
    };
    for (const Case& c : cases) {
        const ReadChar rc =
            choose_char(ranked(set, c.order, c.probabilities), tall(c.counters), set);
        EXPECT_EQ(rc.ch, c.expected) << encode_utf8(c.order.front()) << " " << c.counters;
        // The probabilities stay in the order of the candidates, summing to one.
        ASSERT_EQ(rc.alternative_confidence.size(), rc.alternatives.size());
        float total = rc.confidence, before = rc.confidence;
        for (const float p : rc.alternative_confidence) {
            EXPECT_LE(p, before);
            before = p;
            total += p;
        }
        EXPECT_NEAR(total, 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace match
