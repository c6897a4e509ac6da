// A page read by one process of a cluster run comes back to the writing
// process as it was: every field, each double by its bits; a message cut
// short or with bytes left over is not taken.
#include "page/farm/page_wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "page/farm/page_images.h"

namespace match {
namespace {

// A read page with nearly every part filled. Numbers that could be mistaken for one another differ
// (seq 7 and number 42, 90 rows and 1135 columns, the page's skew and the turn's), so swapped
// fields show up in the tests.
PageBack sample_page() {
    PageBack b;
    b.seq = 7;
    b.last = true;
    b.number = 42;
    b.end = PageEnd::read;
    b.page.rows = 90;
    b.page.cols = 1135;
    b.page.skew_degrees = -0.1234567890123;
    b.page.sauvola_factor = 0.55;
    b.page.hairlines_joined = true;
    b.page.second_reading = "kept";
    ReadChar c;
    c.box = {1, 2, 30, 40};
    c.ch = U'\u00e9';
    c.confidence = 0.875f;
    // The second alternative lies above U+FFFF, so a character squeezed into 16 bits would come
    // back changed.
    c.alternatives = {U'e', U'\U0001F600'};
    // denorm_min is the smallest positive float: rounding it through short decimal text or
    // flushing it to zero would lose it.
    c.alternative_confidence = {0.1f, std::numeric_limits<float>::denorm_min()};
    ReadWord w{{1, 2, 30, 80}, {c, c}};
    ReadLine l{{0, 0, 40, 90}, {73.06060478933233, -0.00015483274857772082, 25.9, 34.2}, {w}};
    // The same line twice: the second decodes properly only if the first was read to its exact
    // end.
    b.page.blocks = {ReadBlock{{0, 0, 89, 1134}, {l, l}}};
    b.turn = {-0.4375, 90, true};
    b.grey = {2, 3, 300, {0, 1, 2, 253, 254, 255}};
    return b;
}

// EXPECT_EQ allows floats no tolerance, so a confidence off by its last bit fails.
void expect_same(const ReadChar& a, const ReadChar& b) {
    EXPECT_EQ(a.box.top, b.box.top);
    EXPECT_EQ(a.box.right, b.box.right);
    EXPECT_EQ(a.ch, b.ch);
    EXPECT_EQ(a.confidence, b.confidence);
    EXPECT_EQ(a.alternatives, b.alternatives);
    EXPECT_EQ(a.alternative_confidence, b.alternative_confidence);
}

// The checks by field take samples, then the byte comparison covers whatever else is encoded. A
// field the encoder left out would be missing from both byte strings alike, so a new field needs a
// check of its own here.
TEST(PageWire, APageComesBackAsItWent) {
    const PageBack sent = sample_page();
    PageBack got;
    ASSERT_TRUE(decode_page_back(encode_page_back(sent), got));
    EXPECT_EQ(got.seq, 7u);
    EXPECT_TRUE(got.last);
    EXPECT_EQ(got.number, 42);
    EXPECT_EQ(got.page.rows, 90);
    EXPECT_EQ(got.page.cols, 1135);
    EXPECT_EQ(got.page.skew_degrees, sent.page.skew_degrees);
    EXPECT_EQ(got.page.sauvola_factor, 0.55);
    EXPECT_TRUE(got.page.hairlines_joined);
    EXPECT_EQ(got.page.second_reading, "kept");
    ASSERT_EQ(got.page.blocks.size(), 1u);
    ASSERT_EQ(got.page.blocks[0].lines.size(), 2u);
    // The last line and its last character, reached only after all the text before them has been
    // decoded.
    const ReadLine& l = got.page.blocks[0].lines[1];
    EXPECT_EQ(l.metrics.base0, 73.06060478933233);
    EXPECT_EQ(l.metrics.slope, -0.00015483274857772082);
    ASSERT_EQ(l.words.size(), 1u);
    ASSERT_EQ(l.words[0].chars.size(), 2u);
    expect_same(l.words[0].chars[1], sent.page.blocks[0].lines[1].words[0].chars[1]);
    EXPECT_EQ(got.turn.skew_degrees, -0.4375);
    EXPECT_EQ(got.turn.turn_degrees, 90);
    EXPECT_TRUE(got.turn.mirrored);
    EXPECT_EQ(got.grey.levels, sent.grey.levels);
    EXPECT_EQ(got.grey.xres, 300);
    // And once more from what came back: the same bytes.
    EXPECT_EQ(encode_page_back(got), encode_page_back(sent));
}

TEST(PageWire, AMessageCutShortOrTooLongIsNotTaken) {
    const std::vector<uint8_t> bytes = encode_page_back(sample_page());
    // Each proper prefix, from the empty message to one lacking only its last byte, with a fresh
    // PageBack each time.
    for (size_t n = 0; n < bytes.size(); ++n) {
        PageBack b;
        EXPECT_FALSE(decode_page_back(std::span(bytes).first(n), b)) << n;
    }
    // A whole valid message plus one zero byte: decoding must also notice that input remains after
    // the last field.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    PageBack b;
    EXPECT_FALSE(decode_page_back(longer, b));
}

// Only the end and the message are set, so a page without blocks and an empty grey image make the
// trip too.
TEST(PageWire, ARefusalCarriesItsReason) {
    PageBack sent;
    sent.end = PageEnd::refused;
    sent.message = "page 1 of x.png: cannot be decoded";
    PageBack got;
    ASSERT_TRUE(decode_page_back(encode_page_back(sent), got));
    EXPECT_EQ(got.end, PageEnd::refused);
    EXPECT_EQ(got.message, sent.message);
}

// Two rows of three need six levels; given only two, grey_pix returns an empty handle.
TEST(PageImages, AGreyPageTravelsPixelForPixel) {
    const GreyImage image{2, 3, 150, {0, 10, 20, 200, 250, 255}};
    const PixHandle pix = grey_pix(image);
    ASSERT_TRUE(pix);
    const GreyImage back = grey_image(pix.get());
    EXPECT_EQ(back.rows, 2);
    EXPECT_EQ(back.cols, 3);
    EXPECT_EQ(back.xres, 150);
    EXPECT_EQ(back.levels, image.levels);
    EXPECT_FALSE(grey_pix(GreyImage{2, 3, 150, {1, 2}}));  // too few pixels
}

TEST(FarmSetup, TheFilesToCheckComeThroughAndAStopIsItsStatus) {
    FarmSetup s{true, 0,       {"a.png", "b.pdf"}, {{"page", "a.png", 12, 0xfeedULL, true}},
                true, "host h"};
    FarmSetup got;
    ASSERT_TRUE(decode_farm_setup(encode_farm_setup(s), got));
    EXPECT_EQ(got.inputs, s.inputs);
    ASSERT_EQ(got.files.size(), 1u);
    EXPECT_EQ(got.files[0].digest, 0xfeedULL);
    EXPECT_EQ(got.origin, "host h");
    // Decoded into the got already filled above, so go must be overwritten from true to false, not
    // merely left at a default.
    FarmSetup stop{false, 104, {}, {}, false, {}};
    ASSERT_TRUE(decode_farm_setup(encode_farm_setup(stop), got));
    EXPECT_FALSE(got.go);
    EXPECT_EQ(got.status, 104);
}

}  // namespace
}  // namespace match
