// A page's shape classes: pixel-identical frames are one class at any
// share, near ones only within it, frames of other sizes never; a class
// is fitted once and each member takes the very outcome it would have had
// alone; a class reads as the one letter its sure members agree on, unless
// a member's word is a number or the word list reads it only as printed.
#include "page/reading/shape_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/frame_glyphs.h"
#include "page/reading/class_votes.h"
#include "page/reading/pass_context.h"
#include "page/words/word_reading.h"

namespace match {
namespace {

const std::string kData = std::string(MATCH_SOURCE_DIR) + "/data";

// The frame with n more ink pixels in its first row.
Bitmap with_specks(Bitmap f, int32_t n) {
    for (int32_t c = 0; c < n; ++c) f.set(0, c);
    return f;
}

std::vector<const Bitmap*> pointers(const std::vector<Bitmap>& frames) {
    std::vector<const Bitmap*> out;
    for (const Bitmap& f : frames) out.push_back(&f);
    return out;
}

TEST(ShapeClasses, IdenticalAlwaysNearWithinTheShareOtherSizesNever) {
    const std::vector<Bitmap> g = test::glyph_frames();  // l, o, b
    const int64_t o_ink = ink_count(g[1]);
    // Specks making a share of about 2 % and 10 % of o's ink.
    const auto few = int32_t(double(o_ink) * 0.04), many = int32_t(double(o_ink) * 0.2);
    const std::vector<Bitmap> frames{g[1],
                                     g[0],
                                     g[1],
                                     with_specks(g[1], few),
                                     with_specks(g[1], many),
                                     g[2],
                                     crop(g[1], ink_box(g[1]))};
    struct Case {
        double match;
        std::vector<size_t> class_of;
    };
    const Case cases[] = {
        {0.0, {0, 1, 0, 2, 3, 4, 5}},  {0.05, {0, 1, 0, 0, 2, 3, 4}}, {0.2, {0, 1, 0, 0, 0, 2, 3}},
        {-1.0, {0, 1, 0, 2, 3, 4, 5}}, {1.0, {0, 0, 0, 0, 0, 0, 1}},  // every frame of a size
    };
    for (const Case& c : cases) {
        const ShapeClasses classes = shape_classes(pointers(frames), c.match);
        EXPECT_EQ(classes.class_of, c.class_of) << c.match;
        for (size_t k = 0; k < classes.size(); ++k)
            EXPECT_EQ(classes.class_of[classes.leader[k]], k) << c.match;
    }
    EXPECT_EQ(differing_share(g[1], g[1]), 0.0);
    EXPECT_EQ(differing_share(g[1], frames[6]), 1.0);
    EXPECT_EQ(differing_share(Bitmap(4, 4), Bitmap(4, 4)), 0.0);
}

TEST(ShapeClasses, TheLargestGroupOfIdenticalFramesLeads) {
    const std::vector<Bitmap> g = test::glyph_frames();
    const Bitmap speck = with_specks(g[1], 3);
    const std::vector<Bitmap> frames{speck, g[1], g[1], g[1]};
    const ShapeClasses classes = shape_classes(pointers(frames), 0.05);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes.leader[0], 1u);
}

TEST(ShapeClasses, DuplicateFramesAreFittedOnceWithTheirOwnOutcome) {
    const PageTemplates set = load_template_set(kDefaultTemplates, kData, "");
    const std::vector<Bitmap> g = test::glyph_frames();
    const std::vector<Bitmap> frames{g[0], g[1], g[0], g[2], g[1], g[0]};
    WorkerPool pool(2);
    ReaderSettings alone;
    alone.classes = false;
    ReaderSettings classed;
    classed.class_match = 0.0;
    size_t alone_fits = 0, classed_fits = 0;
    const std::vector<CharRecognition> each =
        recognise(PassContext{set, alone, pool, &alone_fits}, pointers(frames));
    const std::vector<CharRecognition> once =
        recognise(PassContext{set, classed, pool, &classed_fits}, pointers(frames));
    ASSERT_EQ(each.size(), once.size());
    for (size_t i = 0; i < each.size(); ++i) {
        test::expect_same(each[i], once[i]);
        EXPECT_EQ(each[i].best_energy, once[i].best_energy) << i;
    }
    size_t three = 0;  // the fits of l, o and b alone
    for (size_t i : {0, 1, 3}) three += size_t(each[i].fits);
    EXPECT_GT(three, 0u);
    EXPECT_EQ(classed_fits, three);
    EXPECT_EQ(alone_fits, 3 * size_t(each[0].fits) + 2 * size_t(each[1].fits) + each[3].fits);
}

// A word of characters read as the letters of text, each framed as the
// glyph of shapes (l, o, b) at the same place.
ReadWord word(const std::u32string& text, const std::string& shapes, std::u32string second = {}) {
    const std::vector<Bitmap> g = test::glyph_frames();
    ReadWord w;
    for (size_t i = 0; i < text.size(); ++i) {
        ReadChar c;
        c.ch = text[i];
        c.confidence = 0.6f;
        if (i < second.size()) c.alternatives = {second[i]};
        c.source.shape = c.ch;
        const char s = shapes[i];
        c.source.frame = g[s == 'l' ? 0 : s == 'o' ? 1 : 2];
        w.chars.push_back(c);
    }
    return w;
}

ReadPage page_of(std::vector<ReadWord> words) {
    ReadPage p;
    p.blocks.resize(1);
    p.blocks[0].lines.resize(1);
    p.blocks[0].lines[0].words = std::move(words);
    return p;
}

std::u32string text_of_word(const ReadWord& w) {
    std::u32string s;
    for (const ReadChar& c : w.chars) s += c.ch;
    return s;
}

TEST(ClassVotes, AMisreadMemberIsReadAsItsClass) {
    // The b shapes of "bold" and "blob" read b with confidence; the one in
    // "lob" was read h, the one after a lone l as U+FFFD.
    const Lexicon lexicon({"bold", "lob", "blob"});
    ReadPage page = page_of({word(U"bold", "bool"), word(U"blob", "blob"), word(U"loh", "lob"),
                             word(U"l\uFFFD", "lb")});
    const size_t changed = read_classes_as_one(page, lexicon, 0.0);
    EXPECT_EQ(changed, 2u);
    const ReadWord& fixed = page.blocks[0].lines[0].words[2];
    EXPECT_EQ(text_of_word(fixed), U"lob");
    EXPECT_EQ(fixed.chars[2].alternatives.front(), U'h');
    EXPECT_EQ(fixed.chars[2].source.shape, U'b');
    read_in_context(page, WordReader{&lexicon, lexicon.model()});
    EXPECT_EQ(text_of_word(page.blocks[0].lines[0].words[2]), U"lob");
}

TEST(ClassVotes, TheWordsDemandOtherwiseOrTheClassIsNotSure) {
    const Lexicon lexicon({"bold", "blob", "holo", "oh"});
    struct Case {
        std::vector<ReadWord> words;
        size_t word;             // the word to look at after the context
        std::u32string reading;  // as it reads then
    };
    const Case cases[] = {
        // The class says b, but only "oh" is a word: the context takes h back.
        {{word(U"bold", "bool"), word(U"blob", "blob"), word(U"oh", "ob")}, 2, U"oh"},
        // A digit of a number stays a digit.
        {{word(U"bold", "bool"), word(U"blob", "blob"), word(U"19", "lb")}, 2, U"19"},
        // One sure member is not enough.
        {{word(U"bold", "bool"), word(U"loh", "lob")}, 1, U"loh"},
        // Sure members that disagree (b in "bold", h in "holo") speak for no letter.
        {{word(U"bold", "bool"), word(U"blob", "blob"), word(U"holo", "bolo"), word(U"loh", "lob")},
         3,
         U"loh"},
    };
    for (const Case& c : cases) {
        ReadPage page = page_of(c.words);
        read_classes_as_one(page, lexicon, 0.0);
        read_in_context(page, WordReader{&lexicon, lexicon.model()});
        EXPECT_EQ(text_of_word(page.blocks[0].lines[0].words[c.word]), c.reading)
            << c.word << " of " << c.words.size();
    }
}

}  // namespace
}  // namespace match
