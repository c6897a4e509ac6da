// A run of a word read as a whole: the search over its lattice takes the
// spelling that its shapes, the channel, the word model and the word list
// make likeliest; stretches joined or cut where the list reads the word so;
// the channel reaching a listed word whose letter no frame offered; case,
// names and numbers; the shapes alone without a list; and the readings
// taken into the characters with their probabilities in step.
#include "page/words/word_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "page/words/arc_scores.h"
#include "page/words/word_reading.h"

namespace match {
namespace {

const std::string kModelPath = std::string(MATCH_SOURCE_DIR) + "/data/" + kWordModelFile;

void put(std::vector<uint8_t>& b, uint32_t v, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A model of order 2 where every symbol is equally likely, with the given
// confusions (reading, truth, second, nats, band).
WordModel flat_model(const std::vector<WordModel::Confusion>& confusions = {}) {
    std::vector<uint8_t> b(std::begin("RPWORDMD"), std::begin("RPWORDMD") + 8);
    put(b, 1);
    put(b, 2);
    put(b, WordModel::kSymbols);
    put(b, WordModel::kSymbols);
    put(b, 0);
    put(b, static_cast<uint32_t>(confusions.size()));
    for (int s = 0; s < WordModel::kSymbols; ++s) put(b, static_cast<uint32_t>(s + 1));
    const auto flat = static_cast<int16_t>(std::lround(-1000.0 * std::log(WordModel::kSymbols)));
    for (int s = 0; s < WordModel::kSymbols; ++s) put(b, static_cast<uint16_t>(flat), 2);
    for (const WordModel::Confusion& c : confusions) {
        put(b, c.reading);
        put(b, c.truth);
        put(b, c.second);
        put(b, static_cast<uint16_t>(std::lround(1000.0 * c.nats)), 2);
        b.push_back(c.band);
        b.push_back(0);
    }
    return WordModel::parse(b, "flat");
}

// A character read from a frame, with its probability and its
// alternatives' (none given: a twentieth each).
ReadChar read(char32_t ch, std::u32string alternatives = U"", std::vector<float> ps = {},
              float p = 0.9f) {
    ReadChar c;
    c.ch = ch;
    c.confidence = p;
    c.alternatives.assign(alternatives.begin(), alternatives.end());
    c.alternative_confidence = ps;
    c.alternative_confidence.resize(alternatives.size(), 0.05f);
    c.source.frame = Bitmap(64, 64);
    c.source.shape = ch;
    return c;
}

std::vector<ReadChar> spelt(const std::u32string& text) {
    std::vector<ReadChar> out;
    for (const char32_t c : text) out.push_back(read(c));
    return out;
}

std::u32string best(const std::vector<ReadChar>& run, const WordReader& reader,
                    RunPlace place = {}) {
    WordLattice lattice = lattice_as_cut(run);
    if (reader.model != nullptr)
        for (LatticeArc& a : lattice.arcs)
            a.candidates = with_stand_ins(std::move(a.candidates), *reader.model);
    return read_run(lattice, reader, place).best.text;
}

TEST(WordSearch, TheLikeliestListedSpellingWins) {
    const Lexicon lexicon({"cat", "cot", "the", "tho", "harbour", "on", "sand", "and", "aud"});
    const WordModel model = flat_model();
    const WordReader reader{&lexicon, &model};
    // Already a word; a likely second candidate; a common word over a rare one.
    EXPECT_EQ(best({read(U'c', U"e"), read(U'o', U"a"), read(U't', U"l")}, reader), U"cot");
    EXPECT_EQ(
        best({read(U'c', U"e"), read(U'u', U"ao", {0.4f, 0.01f}, 0.5f), read(U't', U"l")}, reader),
        U"cat");
    EXPECT_EQ(best({read(U't'), read(U'h', U"b"), read(U'o', U"e", {0.3f}, 0.6f)}, reader), U"the");
    // No listed word within reach: the shapes stand.
    EXPECT_EQ(best({read(U'x', U"y"), read(U'q', U"z")}, reader), U"xq");
    // "aud" is listed too, but n is nearly as likely as u and "and" is common.
    EXPECT_EQ(best({read(U'a'), read(U'u', U"n", {0.4f}, 0.5f), read(U'd')}, reader), U"and");
    // A candidate far less likely than the reading is out of reach.
    EXPECT_EQ(best({read(U's', U"", {}, 0.99f), read(U'o', U"ea", {0.0004f, 0.0001f}, 0.99f),
                    read(U'n', U"", {}, 0.99f), read(U'd', U"", {}, 0.99f)},
                   reader),
              U"sond");
}

TEST(WordSearch, TheBundledModelPrefersEnglishWhereNoListedWordFits) {
    const Lexicon lexicon({"chat"});
    const WordModel model = load_word_model(kModelPath);
    const WordReader reader{&lexicon, &model};
    // "quab" is no word of the list, but after q English has u, not v.
    EXPECT_EQ(best({read(U'q'), read(U'v', U"u", {0.3f}, 0.45f), read(U'a'), read(U'b')}, reader),
              U"quab");
    // A confident shape is kept against the model.
    EXPECT_EQ(best({read(U'c'), read(U'h'), read(U'e', U"x", {0.01f}, 0.99f), read(U'n')}, reader),
              U"chen");
}

TEST(WordSearch, AStretchIsJoinedOrCutWhereTheListReadsTheWordSo) {
    const Lexicon lexicon({"flat", "bat", "modern", "dat"});
    const WordModel model = load_word_model(kModelPath);
    const WordReader reader{&lexicon, &model};
    // "modern" with its m broken in two, read r and n; the join reads m.
    WordLattice broken;
    broken.nodes = 8;
    const std::u32string rest = U"ode";
    broken.arcs.push_back({0, 1, {{U'r', 0.1}}, 0.0});
    broken.arcs.push_back({1, 2, {{U'n', 0.1}}, 0.0});
    broken.arcs.push_back(
        {0, 2, {{U'm', 0.3}}, not_one_char_nats({ArcEvidence::Kind::joined, 0.0, 0, 0.0, false})});
    for (size_t i = 0; i < 3; ++i) broken.arcs.push_back({2 + i, 3 + i, {{rest[i], 0.1}}, 0.0});
    broken.arcs.push_back({5, 6, {{U'r', 0.1}}, 0.0});
    broken.arcs.push_back({6, 7, {{U'n', 0.1}}, 0.0});
    const RunReading joined = read_run(broken, reader);
    EXPECT_EQ(joined.best.text, U"modern");
    EXPECT_TRUE(joined.best.listed);
    EXPECT_EQ(joined.best.arcs.front(), 2u);
    // Without the join the same ink reads "rnodern".
    broken.arcs.erase(broken.arcs.begin() + 2);
    EXPECT_EQ(read_run(broken, reader).best.text, U"rnodern");
    // "dat" is listed here, but a d cut into f and l reads the commoner "flat"
    // only where the cut's pieces fit clearly better than the whole.
    const auto cut_lattice = [&](bool clearly_better) {
        WordLattice l;
        l.nodes = 5;
        const double cut = not_one_char_nats({ArcEvidence::Kind::cut, 0.0, 0, 0.0, clearly_better});
        l.arcs.push_back({0, 2, {{U'd', 0.2}}, 0.0});
        l.arcs.push_back({0, 1, {{U'f', 0.3}}, cut});
        l.arcs.push_back({1, 2, {{U'l', 0.3}}, cut});
        l.arcs.push_back({2, 3, {{U'a', 0.1}}, 0.0});
        l.arcs.push_back({3, 4, {{U't', 0.1}}, 0.0});
        return l;
    };
    const Lexicon list({"flat", "bat"});
    const WordReader plain{&list, &model};
    EXPECT_EQ(read_run(cut_lattice(true), plain).best.text, U"flat");
    const WordReader with_dat{&lexicon, &model};
    EXPECT_EQ(read_run(cut_lattice(false), with_dat).best.text, U"dat");
}

TEST(WordSearch, TheChannelReachesAListedWordWhoseLetterNoFrameOffered) {
    const Lexicon lexicon({"this", "with", "file"});
    // An i that lost its dot reads r: the channel says so at some cost.
    const WordModel confused = flat_model({{U'r', U'i', 0, 2, 2.0f}});
    const WordModel plain = flat_model();
    const std::vector<ReadChar> thrs = {read(U't', U"", {}, 0.99f), read(U'h', U"", {}, 0.99f),
                                        read(U'r', U"", {}, 0.99f), read(U's', U"", {}, 0.99f)};
    EXPECT_EQ(best(thrs, {&lexicon, &confused}), U"this");
    EXPECT_EQ(best(thrs, {&lexicon, &plain}), U"thrs");
    // The stand-in is priced as the reading's probability and the channel's.
    const std::vector<ArcCandidate> c = with_stand_ins({{U'r', 0.01}}, confused);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].ch, U'i');
    EXPECT_NEAR(c[1].nats, 2.01, 1e-3);
    // A reading the channel holds in another band of probability stands for nothing.
    EXPECT_EQ(with_stand_ins({{U'r', 3.0}}, confused).size(), 1u);
}

TEST(WordSearch, AReadingMayStandForTwoCharacters) {
    const Lexicon lexicon({"first"});
    const WordModel ligature = flat_model({{U'h', U'f', U'i', 2, 1.0f}});
    std::vector<ReadChar> run = {read(U'h', U"", {}, 0.99f), read(U'r'), read(U's'), read(U't')};
    run[0].box = Box{0, 0, 9, 19};
    ReadPage page;
    page.blocks.resize(1);
    page.blocks[0].lines.resize(1);
    page.blocks[0].lines[0].words.push_back({{}, run});
    read_in_context(page, {&lexicon, &ligature});
    const std::vector<ReadChar>& got = page.blocks[0].lines[0].words[0].chars;
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].ch, U'f');
    EXPECT_EQ(got[1].ch, U'i');
    // The glyph's box parted between them, both settled.
    EXPECT_EQ(got[0].box.left, 0);
    EXPECT_EQ(got[0].box.right + 1, got[1].box.left);
    EXPECT_EQ(got[1].box.right, 19);
    EXPECT_FALSE(from_frame(got[0]));
    EXPECT_FALSE(from_frame(got[1]));
}

TEST(WordSearch, CaseNamesAndNumbers) {
    const Lexicon lexicon({"bat", "waltz", "lo"}, {"qom"});
    const WordModel model = flat_model();
    const WordReader reader{&lexicon, &model};
    // A capital first letter costs more inside a sentence than at its start.
    const std::vector<ReadChar> bat = {read(U'B', U"b", {0.3f}, 0.6f), read(U'a'), read(U't')};
    EXPECT_EQ(best(bat, reader, {true, false}), U"Bat");
    EXPECT_EQ(best(bat, reader, {false, false}), U"bat");
    // A word of capitals keeps them; a change of case inside a word costs.
    EXPECT_EQ(best(spelt(U"WALTZ"), reader), U"WALTZ");
    EXPECT_EQ(best({read(U'w'), read(U'A', U"a", {0.3f}, 0.6f), read(U'l'), read(U't'), read(U'z')},
                   reader),
              U"waltz");
    // A name only with its capital.
    EXPECT_EQ(best({read(U'q', U"Q", {0.3f}, 0.6f), read(U'o'), read(U'm')}, reader, {true, false}),
              U"Qom");
    // A number keeps its digits; in a word that looks like one, l reads 1.
    EXPECT_EQ(
        best({read(U'2', U"z"), read(U'0', U"o"), read(U'2', U"z"), read(U'4', U"A")}, reader),
        U"2024");
    const std::vector<ReadChar> lo = {read(U'l', U"1", {0.3f}, 0.6f),
                                      read(U'0', U"o", {0.3f}, 0.6f)};
    EXPECT_EQ(best(lo, reader, {false, true}), U"10");
    EXPECT_TRUE(looks_numeric(spelt(U"2m0")));
    std::vector<ReadChar> point = spelt(U"l.l");
    point[1].source.frame = {};
    EXPECT_TRUE(looks_numeric(point));
    EXPECT_FALSE(looks_numeric(spelt(U"lol")));
}

TEST(WordSearch, WithoutAListTheShapesAloneChoose) {
    const WordReader shapes{};
    // The reading of each stretch, whatever the spelling.
    EXPECT_EQ(
        best({read(U't'), read(U'h', U"b", {0.3f}, 0.6f), read(U'o', U"e", {0.3f}, 0.6f)}, shapes),
        U"tho");
    // Of two paths whose shapes fit alike, the one of fewer characters.
    WordLattice l;
    l.nodes = 3;
    l.arcs.push_back({0, 1, {{U'c', 0.2}}, 0.5});
    l.arcs.push_back({1, 2, {{U'l', 0.2}}, 0.5});
    l.arcs.push_back(
        {0, 2, {{U'a', 0.3}}, not_one_char_nats({ArcEvidence::Kind::joined, 0.0, 0, 0.0, true})});
    EXPECT_EQ(read_run(l, shapes).best.text, U"a");
    l.arcs[2].split_nats = not_one_char_nats({ArcEvidence::Kind::joined, 0.09, 0, 0.0, false});
    EXPECT_EQ(read_run(l, shapes).best.text, U"cl");
}

TEST(WordSearch, TheBestPathsShareAndTheNextReadings) {
    const Lexicon lexicon({"cat", "cot"});
    const WordModel model = flat_model();
    const std::vector<ReadChar> cot = {read(U'c'), read(U'o', U"a", {0.45f}, 0.5f), read(U't')};
    WordLattice l = lattice_as_cut(cot);
    const RunReading r = read_run(l, {&lexicon, &model});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.best.text, U"cot");
    EXPECT_GT(r.posterior, 0.5);
    EXPECT_LT(r.posterior, 1.0);
    ASSERT_FALSE(r.next.empty());
    EXPECT_EQ(r.next[0].text, U"cat");
    EXPECT_GT(r.next[0].cost, r.best.cost);
    // A lattice no path crosses reads nothing.
    WordLattice gap;
    gap.nodes = 3;
    gap.arcs.push_back({0, 1, {{U'a', 0.1}}, 0.0});
    EXPECT_FALSE(read_run(gap, {&lexicon, &model}).found);
}

TEST(WordSearch, TakingAReadingKeepsTheProbabilitiesInStep) {
    ReadPage page;
    page.blocks.resize(1);
    page.blocks[0].lines.resize(1);
    ReadWord w;
    w.chars = {read(U'a', U"e", {0.1f}), read(U'u', U"no", {0.4f, 0.1f}, 0.5f),
               read(U'd', U"a", {0.1f})};
    page.blocks[0].lines[0].words.push_back(w);
    const Lexicon lexicon({"and"});
    const WordModel model = flat_model();
    read_in_context(page, {&lexicon, &model});
    const ReadChar& c = page.blocks[0].lines[0].words[0].chars[1];
    EXPECT_EQ(c.ch, U'n');
    EXPECT_FLOAT_EQ(c.confidence, 0.4f);
    EXPECT_EQ(c.alternatives, (std::vector<char32_t>{U'u', U'o'}));
    EXPECT_EQ(c.alternative_confidence, (std::vector<float>{0.5f, 0.1f}));
}

}  // namespace
}  // namespace match
