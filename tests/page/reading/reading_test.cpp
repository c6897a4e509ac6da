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
#include "page/words/trigram_choice.h"
#include "page/words/word_context.h"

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

ReadChar read(char32_t ch, std::u32string alternatives) {
    ReadChar c;
    c.ch = ch;
    c.alternatives.assign(alternatives.begin(), alternatives.end());
    return c;
}

TEST(WordContext, TheCheapestWordOfTheListWins) {
    const Lexicon lexicon({"cat", "cot", "the", "tho", "harbour", "on"});
    struct Case {
        std::vector<ReadChar> run;
        std::u32string expected;  // empty: left as read
    };
    const Case cases[] = {
        {{read(U'c', U"e"), read(U'o', U"a"), read(U't', U"l")}, U"cot"},  // already a word
        {{read(U'c', U"e"), read(U'u', U"ao"), read(U't', U"l")},
         U"cat"},  // second place is cheaper
        {{read(U't', U""), read(U'h', U"b"), read(U'o', U"e")},
         U"the"},                                     // a common word beats a rare one
        {{read(U'x', U"y"), read(U'q', U"z")}, U""},  // no word: left alone
        {{read(U'1', U"l"), read(U'2', U"z")}, U""},  // digits: left to shapes
        // Two changes are too many for a word of two letters: left alone.
        {{read(U'u', U"o"), read(U'a', U"n")}, U""},
        {{read(U'o', U"u"), read(U'a', U"n")}, U"on"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = lexicon_reading(c.run, lexicon);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected)
            << encode_utf8(c.run.front().ch);
    }
}

// A reading with the ranking's probabilities of it and its alternatives.
ReadChar read_p(char32_t ch, float p, std::u32string alternatives, std::vector<float> ps) {
    ReadChar c = read(ch, std::move(alternatives));
    c.confidence = p;
    c.alternative_confidence = std::move(ps);
    return c;
}

TEST(WordContext, TheRankingsProbabilitiesPriceTheCandidates) {
    const ReadChar c = read_p(U'u', 0.5f, U"nao", {0.4f, 0.05f, 0.0f});
    EXPECT_DOUBLE_EQ(*alternative_nats(c, 0), 0.0);
    EXPECT_NEAR(*alternative_nats(c, 1), std::log(0.5 / 0.4), 1e-6);
    EXPECT_NEAR(*alternative_nats(c, 3), std::log(0.5 / 1e-4), 1e-4);  // floored
    EXPECT_FALSE(alternative_nats(read(U'u', U"n"), 1).has_value());   // places only
    const Lexicon lexicon({"and", "aud", "sand"});
    // "aud" is a word too, but n is nearly as likely as u and "and" is common.
    const std::vector<ReadChar> near = {read_p(U'a', 0.9f, U"e", {0.1f}),
                                        read_p(U'u', 0.5f, U"n", {0.4f}),
                                        read_p(U'd', 0.9f, U"a", {0.1f})};
    const std::vector<char32_t> got = lexicon_reading(near, lexicon);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), U"and");
    // A third candidate far less likely than the reading is out of reach,
    // though its place alone would have been within the budget.
    const std::vector<ReadChar> far = {read_p(U's', 0.99f, U"", {}),
                                       read_p(U'o', 0.99f, U"ea", {0.004f, 0.001f}),
                                       read_p(U'n', 0.99f, U"", {}), read_p(U'd', 0.99f, U"", {})};
    EXPECT_TRUE(lexicon_reading(far, lexicon).empty());
    std::vector<ReadChar> by_place = far;
    for (ReadChar& r : by_place) r.alternative_confidence.clear();
    const std::vector<char32_t> placed = lexicon_reading(by_place, lexicon);
    EXPECT_EQ(std::u32string(placed.begin(), placed.end()), U"sand");
}

TEST(WordContext, TakingAnAlternativeKeepsTheProbabilitiesInStep) {
    ReadPage page;
    page.blocks.resize(1);
    page.blocks[0].lines.resize(1);
    ReadWord w;
    w.chars = {read_p(U'a', 0.9f, U"e", {0.1f}), read_p(U'u', 0.5f, U"no", {0.4f, 0.1f}),
               read_p(U'd', 0.9f, U"a", {0.1f})};
    page.blocks[0].lines[0].words.push_back(w);
    apply_context(page, Lexicon({"and"}));
    const ReadChar& c = page.blocks[0].lines[0].words[0].chars[1];
    EXPECT_EQ(c.ch, U'n');
    EXPECT_FLOAT_EQ(c.confidence, 0.4f);
    EXPECT_EQ(c.alternatives, (std::vector<char32_t>{U'u', U'o'}));
    EXPECT_EQ(c.alternative_confidence, (std::vector<float>{0.5f, 0.1f}));
}

TEST(WordContext, AWideCharacterIsCutWhereTheListReadsTheWordOnlySo) {
    const Lexicon lexicon({"flat", "bat", "rn", "modern"});
    const auto word = [](std::u32string text) {
        ReadWord w;
        for (char32_t c : text) w.chars.push_back(read(c, U""));
        return w;
    };
    // "dat": no word within reach; its d cut into f and l makes "flat".
    ReadWord dat = word(U"dat");
    EXPECT_TRUE(take_split(dat, 0, read(U'f', U"t"), read(U'l', U"I"), lexicon));
    ASSERT_EQ(dat.chars.size(), 4u);
    EXPECT_EQ(dat.chars[0].ch, U'f');
    EXPECT_EQ(dat.chars[1].ch, U'l');
    // "bat" is a word as read: the cut is not taken.
    ReadWord bat = word(U"bat");
    EXPECT_FALSE(take_split(bat, 0, read(U'f', U""), read(U'l', U""), lexicon));
    EXPECT_EQ(bat.chars.size(), 3u);
    // "modem" reads as "modern" only with its m cut into r and n.
    ReadWord modem = word(U"modem");
    EXPECT_TRUE(take_split(modem, 4, read(U'r', U""), read(U'n', U""), lexicon));
    EXPECT_EQ(modem.chars.size(), 6u);
    // "Bat" inside a sentence: the capital costs more than the cut.
    ReadWord capital = word(U"Bat");
    EXPECT_FALSE(take_split(capital, 0, read(U'f', U""), read(U'l', U""), lexicon, true));
    EXPECT_TRUE(take_split(capital, 0, read(U'f', U""), read(U'l', U""), lexicon, false));
    EXPECT_EQ(capital.chars[0].ch, U'f');
    // A one-letter word and a number are never cut.
    ReadWord m = word(U"m");
    EXPECT_FALSE(take_split(m, 0, read(U'r', U""), read(U'n', U""), lexicon));
    ReadWord digits = word(U"2m0");
    EXPECT_FALSE(take_split(digits, 1, read(U'r', U""), read(U'n', U""), lexicon));
}

TEST(WordContext, AWordNoCutCanChangeIsKnownBeforeThePiecesAreRead) {
    const Lexicon lexicon({"flat", "bat", "tho", "then", "the", "an", "and", "modern", "sat"});
    struct Case {
        const char* text;  // ASCII
        size_t i;
        bool sentence_start;
        bool may_pay;
        std::u32string alternatives = U"";  // of every letter
    };
    const Case cases[] = {
        {"bat", 0, true, false},   // a word as read, and no common word near
        {"dat", 0, true, true},    // no word as read
        {"Bat", 0, false, true},   // a capital inside a sentence costs
        {"Bat", 0, true, false},   // at a sentence's start it does not
        {"tho", 2, true, true},    // "then", a common word, is cheaper
        {"the", 1, true, false},   // common itself: no cut beats it
        {"an", 1, true, false},    // "and" would not be cheaper than "an"
        {"modem", 4, true, true},  // no word as read
        {"m", 0, true, false},     // one letter
        {"2m0", 1, true, false},   // a number
        {"sat", 1, true, false, U"bo"},
    };
    // Every false answer is a cut that take_split refuses with any pieces.
    const std::u32string letters = U"abdefhlmnorst";
    for (const Case& c : cases) {
        ReadWord word;
        for (const char* p = c.text; *p != 0; ++p)
            word.chars.push_back(read(static_cast<char32_t>(*p), c.alternatives));
        const std::string name = std::string(c.text) + "@" + std::to_string(c.i);
        EXPECT_EQ(split_may_pay(word, c.i, lexicon, c.sentence_start), c.may_pay) << name;
        if (c.may_pay) continue;
        for (char32_t a : letters)
            for (char32_t b : letters) {
                ReadWord w = word;
                EXPECT_FALSE(
                    take_split(w, c.i, read(a, U"ln"), read(b, U"er"), lexicon, c.sentence_start))
                    << name << " " << encode_utf8(a) << encode_utf8(b);
            }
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

TEST(WordContext, TrigramsChooseTheLettersOfAWordNotInTheList) {
    const Lexicon lexicon({"than", "chat", "hat", "can", "an", "chant"});
    struct Case {
        std::vector<ReadChar> run;
        std::u32string expected;  // empty: left as read
    };
    const Case cases[] = {
        // "chan" is no word of the list, but "cha" and "han" are its trigrams.
        {{read(U'c', U""), read(U'h', U""), read(U'e', U"ax"), read(U'n', U"")}, U"chan"},
        {{read(U'c', U""), read(U'h', U""), read(U'a', U"e"), read(U'n', U"")}, U""},   // kept
        {{read(U'c', U""), read(U'h', U""), read(U'e', U"x"), read(U'n', U"")}, U""},   // no better
        {{read(U'c', U""), read(U'4', U"h"), read(U'e', U"a"), read(U'n', U"")}, U""},  // a digit
        {{read(U'C', U""), read(U'h', U""), read(U'e', U"aA"), read(U'n', U"")}, U"Chan"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = trigram_reading(c.run, lexicon.trigrams());
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << encode_utf8(c.run[2].ch);
    }
    // Through the context step of a whole word, and not without a list.
    ReadWord word;
    word.chars = cases[0].run;
    ReadPage page;
    page.blocks.resize(1);
    page.blocks[0].lines.resize(1);
    page.blocks[0].lines[0].words = {word};
    apply_context(page, lexicon);
    EXPECT_EQ(page.blocks[0].lines[0].words[0].chars[2].ch, U'a');
    EXPECT_TRUE(trigram_reading(cases[0].run, CharTrigrams{}).empty());
}

}  // namespace
}  // namespace match
