// Otsu's cut separates the two levels of a two-level image whatever their
// proportions; a fixed cut takes ink from its level up; the option text is
// checked.
#include "image/binarisation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace match {
namespace {

// A one-row image whose first ink_pixels pixels have the ink level and the rest the paper level.
GrayImage two_levels(uint8_t paper, uint8_t ink, int ink_pixels, int total) {
    GrayImage g(1, total);
    for (int i = 0; i < total; ++i) g.level[size_t(i)] = i < ink_pixels ? ink : paper;
    return g;
}

TEST(Binarisation, OtsuSeparatesTwoLevels) {
    struct Case {
        uint8_t paper, ink;
        int ink_pixels, total;
    };
    // Ink ranges from 5 to 90 percent of the pixels. Levels 0 and 1 leave a single valid cut, 1.
    for (const Case& c : {Case{0, 255, 50, 100}, Case{20, 200, 5, 100}, Case{100, 140, 90, 100},
                          Case{0, 1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.paper) + "/" + std::to_string(c.ink));
        const GrayImage g = two_levels(c.paper, c.ink, c.ink_pixels, c.total);
        const int cut = otsu_level(g);
        // The cut belongs to the ink side: it must lie above the paper level but may equal the ink
        // level, since pixels at the cut count as ink.
        EXPECT_GT(cut, c.paper);
        EXPECT_LE(cut, c.ink);
        const Bitmap b = binarise(g, Threshold{});
        EXPECT_EQ(ink_count(b), c.ink_pixels);
    }
}

TEST(Binarisation, OtsuOnAGradientImageSplitsAtItsMiddle) {
    GrayImage g(1, 256);
    for (int i = 0; i < 256; ++i) g.level[size_t(i)] = uint8_t(i);
    // Either side of the middle is accepted, so 127, 128 and 129 all pass.
    EXPECT_NEAR(otsu_level(g), 128, 1);
}

TEST(Binarisation, AnImageOfOneLevelHasNoCutInside) {
    EXPECT_EQ(ink_count(binarise(two_levels(0, 0, 0, 10), Threshold{})), 0);
    // With nothing to separate, the cut falls back to 128 whatever the level, here 77.
    EXPECT_EQ(otsu_level(two_levels(77, 77, 0, 10)), 128);
}

TEST(Binarisation, FixedCutTakesInkFromItsLevelUp) {
    GrayImage g(1, 4);
    g.level = {99, 100, 101, 255};
    const Bitmap b = binarise(g, parse_threshold("100"));
    // 99 stays paper, while 100, equal to the cut, is already ink.
    EXPECT_EQ(b.ink, (std::vector<uint8_t>{0, 1, 1, 1}));
}

TEST(Binarisation, ThresholdTextIsChecked) {
    EXPECT_TRUE(parse_threshold("otsu").otsu);
    EXPECT_EQ(parse_threshold("1").level, 1);
    EXPECT_EQ(parse_threshold("255").level, 255);
    // Valid levels run from 1 to 255, so 0 and 256 fall just outside. Trailing characters, empty
    // text and a capitalised name are refused too.
    for (const char* bad : {"0", "256", "-3", "12a", "", "Otsu"}) {
        try {
            parse_threshold(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            // The message must quote the refused text, so empty input shows up as a pair of
            // quotes.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace match
