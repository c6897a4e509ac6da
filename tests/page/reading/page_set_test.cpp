// Page template sets that repeat characters: more templates than the
// programs' tables, ranked by weighted places as the programs rank them, each
// character one candidate however many templates it has, and the set's
// size limit.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/fixture_files.h"
#include "common/process_runner.h"
#include "common/random_templates.h"
#include "input/char_names.h"
#include "page/characters/char_choice.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"
#include "page/words/lexicon.h"
#include "page/words/word_joins.h"
#include "recognition/ranking.h"

namespace match {
namespace {

using testing::make_temp_dir;
using testing::support_record;
using testing::write_file;

// Energies drawn from a few values, so that criteria tie often.
FrameOutcome random_outcome(testing::Random& r, int templates) {
    FrameOutcome out;
    for (int t = 0; t < templates; ++t) {
        TemplateOutcome o;
        o.index = static_cast<int16_t>(t);
        // Eighths are exact in a float, so equal draws compare as exactly equal and the ties are
        // real ones.
        for (float& e : o.energy) e = static_cast<float>(r.below(8)) / 8.0f;
        out.templates.push_back(o);
    }
    return out;
}

TEST(PageRanking, PlacesAreTheProgramsUpToTheirTables) {
    testing::Random r(7);
    // From a single template, which has no rival, to 62, as many as the default character list
    // holds.
    for (int n : {1, 2, 9, 62}) {
        const FrameOutcome outcome = random_outcome(r, n);
        RankTables tables;
        for (int t = 0; t < n; ++t) tables.energy[size_t(t)] = outcome.templates[size_t(t)].energy;
        // The programs' ranking serves as the reference. It also leaves its rank sums in tables,
        // which are compared below, so a difference in the sums shows even where the order happens
        // to agree.
        const auto programs = rank_templates(tables, n, kPageWeights, n);
        const PlaceRanking ours = rank_by_places(outcome, kPageWeights);
        EXPECT_EQ(ours.order, std::vector<int16_t>(programs.begin(), programs.end())) << n;
        // The tables have room for more than n templates, so only the first n sums are compared.
        EXPECT_EQ(ours.sums,
                  std::vector<int16_t>(tables.total_rank.begin(), tables.total_rank.begin() + n))
            << n;
    }
}

// All 200 templates start equal, and three are then lowered under every criterion at once, so each
// place can be worked out by hand.
TEST(PageRanking, MoreTemplatesThanTheProgramsTables) {
    FrameOutcome outcome;
    for (int t = 0; t < 200; ++t) {
        TemplateOutcome o;
        o.index = static_cast<int16_t>(t);
        o.energy.fill(1.0f);
        outcome.templates.push_back(o);
    }
    outcome.templates[150].energy.fill(0.25f);  // best under every criterion
    outcome.templates[90].energy.fill(0.5f);    // second
    outcome.templates[120].energy.fill(0.5f);   // equal to it: the later one after
    const PlaceRanking p = rank_by_places(outcome, kPageWeights);
    // Checked first because the next lines read the first four places. Template 0 comes fourth as
    // the lowest index among the 197 left at 1.0.
    ASSERT_EQ(p.order.size(), 200u);
    EXPECT_EQ(std::vector<int16_t>(p.order.begin(), p.order.begin() + 4),
              (std::vector<int16_t>{150, 90, 120, 0}));
    EXPECT_EQ(p.sums[150], 0);
    // Equal energies do not share a place: 90 takes place 1 and 120 place 2, so their sums are 1 x
    // 12 and 2 x 12.
    EXPECT_EQ(p.sums[90], 12);  // place 1 under weights summing to 12
    EXPECT_EQ(p.sums[120], 24);
}

TEST(PageRanking, ACharacterOfSeveralTemplatesIsOneCandidate) {
    PageTemplates set;
    // Templates 0 and 2 are x, 1 and 3 are o, so the ranking below names each character twice.
    set.chars = decode_utf8("xoxo");
    CharRecognition r;
    r.fitted = true;
    r.outcome.templates.resize(4);
    r.order = {3, 1, 2, 0};  // o, o, x, x
    LineMetrics m;
    m.base0 = 100.0;
    m.x_height = 20.0;
    m.cap_height = 30.0;
    // The box is 20 rows tall and ends just above the baseline at 100, which suits x and o alike.
    // The ranking therefore decides, and the repeats of o must not turn up among the alternatives.
    const ReadChar rc = choose_char(r, place_of(Box{80, 50, 99, 63}, m), set);
    EXPECT_EQ(rc.ch, U'o');
    EXPECT_EQ(rc.alternatives, std::vector<char32_t>{U'x'});
}

// Templates 0 and 4 fail their density test yet are candidates. Each must be replaced, in its own
// position, by an accepted template of the same character where there is one.
TEST(PageRanking, ACandidateTurnedAwayByDensityStandsInForItsFittedTemplate) {
    FrameOutcome out;
    for (int t = 0; t < 6; ++t) {
        TemplateOutcome o;
        o.index = static_cast<int16_t>(t);
        o.accepted = t != 0 && t != 4;
        // Energy grows with the index, so among the accepted templates of one character the lowest
        // index is the best: 2 at 0.02 goes before 5 at 0.05.
        o.energy.fill(0.01f * float(t));
        out.templates.push_back(o);
    }
    // Overwrites the low energies from the loop, as template 0 would otherwise have the least of
    // all.
    out.templates[0].energy.fill(kRejectedEnergy);
    out.templates[4].energy.fill(kRejectedEnergy);
    // Characters: templates 0, 2 and 5 are one, 1 another, 3 and 4 a third.
    const std::vector<int32_t> character_of = {0, 1, 0, 3, 3, 0};
    out.candidates = {0, 4, 1};
    fitted_stand_ins(out, character_of);
    // 0 gives way to 2 (its character's least energy among the fitted), 4 to
    // 3, and 1 is fitted already.
    EXPECT_EQ(out.candidates, (std::vector<int16_t>{2, 3, 1}));
    // A character with no fitted template keeps the one it has.
    out.templates[2].accepted = out.templates[5].accepted = false;
    out.candidates = {0};
    fitted_stand_ins(out, character_of);
    EXPECT_EQ(out.candidates, std::vector<int16_t>{0});
}

// A support file of `templates` records of one point each, with its list
// naming `listed` characters (0-9A-Za-z over and over).
std::string page_set(const std::string& dir, int templates, int listed) {
    std::string records, chars;
    // Every record gets a point of its own, with the first coordinate kept below 300: record 310
    // is at (10, 1).
    for (int t = 0; t < templates; ++t) records += support_record({{t % 300, t / 300}});
    const std::string all(kDefaultChars);
    // The list wraps after the 62 default characters, so entry 62 is 0 again.
    for (int t = 0; t < listed; ++t) chars += all.substr(size_t(t) % all.size(), 1) + "\n";
    const std::string path = dir + "/set.support";
    write_file(path, records);
    write_file(path + ".chars", chars);
    return path;
}

TEST(PageTemplateSet, MayHoldMoreTemplatesThanThePrograms) {
    const std::string dir = make_temp_dir();
    // 310 templates are five full rounds of the 62 characters.
    const PageTemplates set = load_template_set(page_set(dir, 310, 310), dir);
    EXPECT_EQ(set.library->size(), 310);
    EXPECT_EQ(set.chars[62], U'0');
    EXPECT_FALSE(set.ranker.has_value());
    try {
        // One template over the limit. This writes over the first set's files in the same
        // directory, which does no harm as set is not used again.
        load_template_set(page_set(dir, kMaxPageTemplates.value + 1, kMaxPageTemplates.value + 1),
                          dir);
        ADD_FAILURE() << "a set over the limit was read";
    } catch (const std::runtime_error& e) {
        // The message must give both the count and the limit. These are literal numbers, so a
        // change of kMaxPageTemplates needs a change here as well.
        EXPECT_NE(std::string(e.what()).find("1001 templates; the limit is 1000"),
                  std::string::npos)
            << e.what();
    }
}

TEST(PageTemplateSet, EachBundledSetHasItsModel) {
    EXPECT_EQ(bundled_ranker(kDefaultTemplates), "page.model");
    EXPECT_EQ(bundled_ranker("mixed"), "sqmatch.model");
    EXPECT_EQ(bundled_ranker("dejavu-serif"), "");
}

ReadWord word_of(const std::u32string& text) {
    ReadWord w;
    // Boxes are left empty, so a test that depends on the gaps between words has to set them
    // itself.
    for (char32_t c : text) w.chars.push_back(ReadChar{Box{}, c, 1.0f, {}, {}, {}});
    return w;
}

TEST(WordJoins, ClosingMarksAndThousandsJoinTheWordBefore) {
    struct Case {
        std::u32string a, b;
        bool joined;
    };
    // Closing marks join whatever word stands before them, while an opening parenthesis or a lone
    // hyphen does not. Digits join only as a group of exactly three after a number ending in a
    // comma: 000 joins "2," but not "and,", and neither 20 nor 0000 joins.
    const Case cases[] = {
        {U"sounds", U"!", true},  {U"letters", U".", true}, {U"word", U",", true},
        {U"why", U"?!", true},    {U"2,", U"000", true},    {U"12,", U"500", true},
        {U"in", U"(a)", false},   {U"said", U"-", false},   {U"1990,", U"20", false},
        {U"and,", U"000", false}, {U"2,", U"0000", false},  {U"word", U"two", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(continues(word_of(c.a), word_of(c.b)), c.joined)
            << encode_utf8(c.a.front()) << " " << encode_utf8(c.b.front());
    ReadLine line;
    // Both kinds of join in one line: the mark goes to "sounds", and the number that follows
    // starts a word of its own before it takes its thousands.
    for (const char32_t* w : {U"it", U"sounds", U"!", U"2,", U"000"})
        line.words.push_back(word_of(w));
    join_words(line);
    std::string text;
    for (const ReadWord& w : line.words) {
        for (const ReadChar& c : w.chars) text += encode_utf8(c.ch);
        text += ' ';
    }
    EXPECT_EQ(text, "it sounds! 2,000 ");
}

// Being in the list is not enough for a join. The cases also vary the gap, whether the halves are
// words themselves, the capitals and the marks.
TEST(WordJoins, WordsPartedInsideAreJoinedWhereTheWholeIsAWord) {
    const Lexicon lexicon({"journal", "said", "id", "in", "to", "into", "audit", "it", "abc", "x"});
    struct Case {
        std::u32string a, b;
        int32_t gap;  // columns between them; the line's other gaps are 10
        std::string text;
    };
    // "in to" stays parted because both halves are words, though "into" is listed; "aud it" joins,
    // as only one half is. The same pair stays apart at a gap of 9, too near the line's usual 10.
    // A full stop at the end is allowed, a comma inside is not, and "abc" stays parted although
    // listed.
    const Case cases[] = {
        {U"j", U"ournal", 4, "x journal x "},    {U"sa", U"id", 4, "x said x "},
        {U"j", U"ournal.", 4, "x journal. x "},  {U"in", U"to", 4, "x in to x "},
        {U"aud", U"it", 4, "x audit x "},        {U"aud", U"it", 9, "x aud it x "},
        {U"J", U"ournal", 4, "x J ournal x "},   {U"ab", U"c", 4, "x ab c x "},
        {U"j,", U"ournal", 4, "x j, ournal x "},
    };
    for (const Case& c : cases) {
        ReadPage page;
        page.blocks.emplace_back();
        ReadLine& line = page.blocks[0].lines.emplace_back();
        int32_t left = 0;
        for (const std::u32string& w : {std::u32string(U"x"), c.a, c.b, std::u32string(U"x")}) {
            ReadWord word = word_of(w);
            // With two words placed, the next is the second half, so only its gap is the case's
            // own. For a gap of 4 the words start at columns 10, 30, 44 and 64, each 10 wide
            // whatever its text.
            left += line.words.size() == 2 ? c.gap : 10;
            word.box = Box{0, left, 9, left + 9};
            left += 10;
            line.words.push_back(word);
        }
        join_split_words(page, lexicon);
        std::string text;
        // Read back from the page, with a space after each word, so the text shows where words
        // still part.
        for (const ReadWord& w : page.blocks[0].lines[0].words) {
            for (const ReadChar& ch : w.chars) text += encode_utf8(ch.ch);
            text += ' ';
        }
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
}  // namespace match
