// Reading characters: case pairs and look-alikes by their place against the
// line, marks by shape and place, U+FFFD when no template could be fitted,
// and the choice of a word's reading by a word list.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "common/raster_fixtures.h"
#include "input/char_names.h"
#include "page/characters/char_choice.h"
#include "page/layout/page_layout.h"
#include "page/marks/char_marks.h"
#include "page/words/lexicon.h"

namespace match {
namespace {

using test::fill;

// A line with its baseline at row 100, x-height 20, cap height 30.
LineMetrics line() {
    LineMetrics m;
    m.base0 = 100.0;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    return m;
}

PageTemplates chars_only() {
    PageTemplates set;
    set.chars = decode_utf8(kDefaultChars);
    return set;
}

// Templates ranked in the order of the characters of text.
CharRecognition ranked(const PageTemplates& set, const std::u32string& text) {
    CharRecognition r;
    r.fitted = true;
    for (char32_t c : text)
        r.order.push_back(
            int16_t(std::find(set.chars.begin(), set.chars.end(), c) - set.chars.begin()));
    return r;
}

Box box(int32_t top, int32_t bottom, int32_t left = 50, int32_t cols = 14) {
    return Box{top, left, bottom, left + cols - 1};
}

TEST(CaseByPlace, TheCandidateThatFitsTheLineWins) {
    const PageTemplates set = chars_only();
    struct Case {
        std::u32string order;
        Box where;
        char32_t expected;
    };
    const Case cases[] = {
        {U"CcO", box(80, 99), U'c'},   // short on the baseline: lower case
        {U"cCO", box(70, 99), U'C'},   // cap height: upper case
        {U"PpO", box(80, 107), U'p'},  // short and below the baseline
        {U"pPO", box(70, 99), U'P'},   // tall on the baseline
        {U"oO0", box(70, 99), U'O'},   // tall: o is out, O comes before 0
        {U"zZ2", box(80, 99), U'z'},
        {U"nhb", box(70, 99), U'h'},  // an ascender is no n
        // Nothing near the top fits: the templates' own order stands.
        {U"acemnorsuv", box(40, 130), U'a'},
    };
    for (const Case& c : cases) {
        const ReadChar rc = choose_char(ranked(set, c.order), place_of(c.where, line()), set);
        EXPECT_EQ(rc.ch, c.expected) << encode_utf8(c.order.front());
    }
}

TEST(CaseByPlace, ADotAboveMakesIOrJ) {
    const PageTemplates set = chars_only();
    CharPlace dotted = place_of(box(70, 99, 50, 6), line());
    dotted.dot_above = true;
    EXPECT_EQ(choose_char(ranked(set, U"lIi1"), dotted, set).ch, U'i');
    CharPlace plain = dotted;
    plain.dot_above = false;
    EXPECT_EQ(choose_char(ranked(set, U"ilI1"), plain, set).ch, U'l');
}

TEST(UnknownCharacter, NoFittedTemplateGivesTheReplacementCharacter) {
    const PageTemplates set = chars_only();
    CharRecognition none;  // every template failed its density test
    const ReadChar rc = choose_char(none, place_of(box(80, 99), line()), set);
    EXPECT_EQ(rc.ch, kUnknownChar);
    EXPECT_EQ(encode_utf8(rc.ch), "\xEF\xBF\xBD");

    // Fitted, but far off: no template fits well.
    for (const float energy : {0.01f, 0.5f}) {
        CharRecognition poor = ranked(set, U"cCO");
        poor.outcome.templates.resize(set.chars.size());
        poor.outcome.templates[size_t(poor.order.front())].energy[0] = energy;
        const char32_t expected = energy < kNoFit.value ? U'c' : kUnknownChar;
        EXPECT_EQ(choose_char(poor, place_of(box(80, 99), line()), set).ch, expected);
    }
}

// The mark that the boxes after the first make; the first, a letter-sized
// bar far to the left, sets the page's typical letter height.
std::optional<char32_t> mark(const std::vector<Box>& boxes) {
    Bitmap page(160, 200);
    for (const Box& b : boxes) fill(page, b.top, b.left, b.rows(), b.cols());
    const PagePieces pieces = text_pieces(page);
    PageChar ch;
    for (int32_t id : pieces.kept) {
        const Box& b = pieces.map.components[size_t(id)].box;
        if (b.left == boxes.front().left) continue;
        ch.pieces.push_back(id);
        ch.box = box_union(ch.box, b);
    }
    return mark_of(pieces, ch, line());
}

TEST(Marks, ToldByShapeAndPlace) {
    struct Case {
        std::vector<Box> boxes;
        std::optional<char32_t> expected;
    };
    const Box bar{70, 2, 99, 13};
    const Case cases[] = {
        {{bar, box(95, 99, 50, 5)}, U'.'},
        {{bar, box(94, 105, 50, 4)}, U','},
        {{bar, box(82, 86, 50, 5), box(95, 99, 50, 5)}, U':'},
        {{bar, box(82, 86, 50, 5), box(94, 105, 50, 4)}, U';'},
        {{bar, box(70, 78, 50, 3)}, U'\''},
        {{bar, box(88, 91, 50, 10)}, U'-'},
        {{bar, box(70, 91, 50, 4), box(95, 99, 50, 4)}, U'!'},
        {{bar, box(80, 99, 50, 12)}, std::nullopt},  // a letter's size: left to the templates
    };
    for (const Case& c : cases)
        EXPECT_EQ(mark(c.boxes), c.expected) << (c.expected ? encode_utf8(*c.expected) : "none");
}

TEST(Marks, ParenthesesAndSlashByTheirDrift) {
    struct Case {
        std::vector<std::string> rows;
        char32_t expected;
    };
    // 12 rows by 4 columns, drawn: the line's metrics are scaled to fit.
    const Case cases[] = {
        {{"..##", ".##.", "##..", "##..", "##..", "##..", "##..", "##..", "##..", "##..", ".##.",
          "..##"},
         U'('},
        {{"##..", ".##.", "..##", "..##", "..##", "..##", "..##", "..##", "..##", "..##", ".##.",
          "##.."},
         U')'},
        {{"...#", "...#", "..##", "..#.", "..#.", ".##.", ".#..", ".#..", "##..", "#...", "#...",
          "#..."},
         U'/'},
    };
    LineMetrics m;
    m.base0 = 9.5;  // the glyph reaches 2.5 rows below
    m.x_height = 7.0;
    m.cap_height = 9.0;
    for (const Case& c : cases) {
        Bitmap page = test::from_rows(c.rows);
        const PagePieces pieces{connected_components(page), {0}, 12};
        PageChar ch{ink_box(page), {0}};
        EXPECT_EQ(mark_of(pieces, ch, m), std::optional<char32_t>(c.expected));
    }
}

TEST(Lexicon, NamesNeedACapitalAndAbbreviationsAreLeftOut) {
    const std::string path = testing::make_temp_dir() + "/words";
    testing::write_file(path, "bat\nQom\nDAT\nMarch\nmarch\nMcDonald\n");
    const Lexicon lexicon = load_lexicon(path);
    EXPECT_TRUE(lexicon.contains("bat", false));
    EXPECT_TRUE(lexicon.contains("qom", true));
    EXPECT_FALSE(lexicon.contains("qom", false));
    EXPECT_TRUE(lexicon.contains("march", false));  // a plain word as well
    for (const char* gone : {"dat", "mcdonald"}) EXPECT_FALSE(lexicon.contains(gone)) << gone;
}

}  // namespace
}  // namespace match
