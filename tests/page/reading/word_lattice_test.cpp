// The word pass on ink: a line laid out in a face of the tuning half and
// read with a small word list and the bundled word model. A letter broken
// in two is read whole and two letters that touch are read apart, where
// the list reads the word so; settings.merge and settings.split turn the
// joins and the cuts off, and the same ink then misreads. An undotted i
// that every frame reads as r is read as the listed word has it; a page
// holds text by its shapes, whichever readings the words took.
#include "page/reading/word_lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/text_layout.h"
#include "page/reading/page_reader.h"
#include "page/words/lexicon.h"
#include "page/words/word_model.h"
#include "page/words/word_reading.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";
constexpr const char* kLine = "the modern corner";
// Letters of kLine by their index among the laid-out boxes.
constexpr size_t kM = 3, kO = 4, kD = 5, kC = 9;

// The page's words, one space after each.
std::string text_of(const ReadPage& page) {
    std::string out;
    for (const ReadBlock& b : page.blocks)
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) {
                for (const ReadChar& ch : w.chars) out += encode_utf8(ch.ch);
                out += ' ';
            }
    return out;
}

// The letter's columns [from, to) of its box (shares of its width) made
// paper: a letter broken in two.
void break_letter(test::LaidOut& l, size_t i, double from, double to) {
    const Box b = l.boxes[i];
    const int32_t c0 = b.left + int32_t(from * b.cols());
    const int32_t c1 = std::max(b.left + int32_t(to * b.cols()), c0 + 1);
    for (int32_t r = b.top; r <= b.bottom; ++r)
        for (int32_t c = c0; c < c1; ++c) l.page.set(r, c, false);
}

// Letters i and i + 1 joined by a bar three pixels high below the top of
// the lower one: two letters that touch.
void join_letters(test::LaidOut& l, size_t i) {
    const Box a = l.boxes[i], b = l.boxes[i + 1];
    const int32_t top = std::max(a.top, b.top) + 1;
    for (int32_t r = top; r < top + 3; ++r)
        for (int32_t c = a.right - 1; c <= b.left + 1; ++c) l.page.set(r, c);
}

struct Reading {
    PageTemplates templates = load_template_set(kDefaultTemplates, kData, "");
    Lexicon lexicon{{"the", "modern", "corner", "morning", "minimum", "clear", "dim"}};
    WorkerPool pool{2};

    Reading() {
        lexicon.set_model(
            std::make_shared<const WordModel>(load_word_model(kData + "/" + kWordModelFile)));
    }
    std::string read(const Bitmap& ink, bool merge, bool split, bool listed = true) {
        ReaderSettings s;
        s.lexicon = listed ? &lexicon : nullptr;
        s.merge = merge;
        s.split = split;
        return text_of(read_page(ink, templates, s, pool));
    }
    ReadPage page(const Bitmap& ink) {
        ReaderSettings s;
        s.lexicon = &lexicon;
        return read_page(ink, templates, s, pool);
    }
};

TEST(WordLattice, ABrokenLetterIsReadWholeWhereTheListReadsTheWordSo) {
    const FontFace face(test::kDejaVuSans);
    Reading reading;
    struct Case {
        size_t letter;
        double from, to;  // the columns made paper
    };
    // m broken through its middle stem, d through its bowl.
    const Case cases[] = {{kM, 0.45, 0.55}, {kD, 0.5, 0.6}};
    for (const double ppem : {28.0, 40.0})
        for (const Case& k : cases) {
            test::LaidOut l = test::lay_out(face, kLine, ppem);
            break_letter(l, k.letter, k.from, k.to);
            const std::string name =
                std::to_string(ppem) + " px, letter " + std::to_string(k.letter);
            EXPECT_EQ(reading.read(l.page, true, true), "the modern corner ") << name;
            EXPECT_NE(reading.read(l.page, false, true), "the modern corner ") << name;
        }
}

TEST(WordLattice, TouchingLettersAreReadApartWhereTheListReadsTheWordSo) {
    const FontFace face(test::kDejaVuSans);
    Reading reading;
    for (const double ppem : {28.0, 40.0})
        for (const size_t first : {kO, kD, kC}) {
            test::LaidOut l = test::lay_out(face, kLine, ppem);
            join_letters(l, first);
            const std::string name = std::to_string(ppem) + " px, letter " + std::to_string(first);
            EXPECT_EQ(reading.read(l.page, true, true), "the modern corner ") << name;
            EXPECT_NE(reading.read(l.page, true, false), "the modern corner ") << name;
        }
}

// Every i of the laid-out text without its dot, as on a screen capture.
void drop_dots(test::LaidOut& l, const std::string& letters) {
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] != 'i') continue;
        const Box b = l.boxes[i];
        for (int32_t r = b.top; r < b.top + b.rows() * 3 / 10; ++r)
            for (int32_t c = b.left; c <= b.right; ++c) l.page.set(r, c, false);
    }
}

TEST(WordLattice, ALetterNoFrameOfferedIsReadAsTheListedWordHasIt) {
    const FontFace face(test::kDejaVuSans);
    Reading reading;
    reading.lexicon = Lexicon({"this", "is", "with", "file", "the", "it", "his", "fit"});
    reading.lexicon.set_model(
        std::make_shared<const WordModel>(load_word_model(kData + "/" + kWordModelFile)));
    for (const double ppem : {14.0, 20.0}) {
        test::LaidOut l = test::lay_out(face, "this is the file with it", ppem);
        drop_dots(l, "thisisthefilewithit");
        // By their shapes the undotted letters read as r.
        EXPECT_NE(reading.read(l.page, true, true, false), "this is the file with it ") << ppem;
        const ReadPage page = reading.page(l.page);
        EXPECT_EQ(text_of(page), "this is the file with it ") << ppem;
        // Each i keeps its shapes' reading, r, as its first alternative, and
        // the page read so holds text.
        for_each_char(page, [&](const ReadChar& c) {
            if (c.ch != U'i') return;
            ASSERT_FALSE(c.alternatives.empty());
            EXPECT_EQ(c.alternatives.front(), U'r') << ppem;
        });
        EXPECT_TRUE(holds_text(page)) << ppem;
    }
}

// A page of one word of `n` letters, each read by its shapes at `shape_p`
// and then, as the word search may, taken as a stand-in at `taken_p`.
ReadPage page_of_taken_letters(size_t n, float shape_p, float taken_p) {
    ReadWord w;
    for (size_t i = 0; i < n; ++i) {
        ReadChar c;
        c.ch = U'r';
        c.confidence = shape_p;
        c.alternatives = {U'n'};
        c.alternative_confidence = {(1.0f - shape_p) / 2};
        take_reading(c, U'i', taken_p);
        w.chars.push_back(c);
    }
    ReadPage page;
    page.blocks.resize(1);
    page.blocks[0].lines.resize(1);
    page.blocks[0].lines[0].words.push_back(w);
    return page;
}

TEST(WordLattice, APageHoldsTextByItsShapesWhicheverReadingsTheWordsTook) {
    struct Case {
        float shape_p, taken_p;
        bool holds;
    };
    const Case cases[] = {
        {0.95f, 0.95f, true},   // nothing taken that the shapes doubted
        {0.95f, 0.01f, true},   // stand-ins of the channel, sure shapes
        {0.30f, 0.01f, false},  // shapes as unsure as noise's
    };
    for (const Case& c : cases)
        EXPECT_EQ(holds_text(page_of_taken_letters(12, c.shape_p, c.taken_p)), c.holds)
            << c.shape_p << " " << c.taken_p;
}

TEST(WordLattice, WholeLettersReadTheSameWithAndWithoutJoinsAndCuts) {
    const FontFace face(test::kDejaVuSans);
    Reading reading;
    for (const double ppem : {20.0, 28.0, 40.0}) {
        const test::LaidOut l = test::lay_out(face, kLine, ppem);
        for (const bool listed : {true, false}) {
            EXPECT_EQ(reading.read(l.page, true, true, listed), "the modern corner ") << ppem;
            EXPECT_EQ(reading.read(l.page, false, false, listed), "the modern corner ") << ppem;
        }
    }
}

}  // namespace
}  // namespace match
