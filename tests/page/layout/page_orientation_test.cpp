// Which way up a page stands: the demo page's ink, upright and turned each
// way, and pages too bare to tell.
#include "page/layout/page_orientation.h"

#include <gtest/gtest.h>

#include <string>

#include "image/page_image.h"

namespace match {
namespace {

// The page is read on the first call and kept for the rest of the run, so tests share one bitmap
// and must turn copies of it, never change it.
const Bitmap& demo_ink() {
    static const Bitmap ink =
        read_ink_page(std::string(MATCH_SOURCE_DIR) + "/data/demo-page.png", 0, {}).ink;
    return ink;
}

TEST(PageOrientation, TheDemoPageTurnedEachWayIsToldAsItStands) {
    const struct {
        int degrees;
        // Both sideways cases expect the same value: page_turn tells that a page lies on its side,
        // not which way.
        PageTurn turn;
    } cases[] = {{0, PageTurn::upright},
                 {90, PageTurn::quarter},
                 {180, PageTurn::upside_down},
                 {270, PageTurn::quarter}};
    for (const auto& c : cases)
        EXPECT_EQ(page_turn(turned(demo_ink(), c.degrees)), c.turn) << c.degrees;
}

TEST(PageOrientation, UprightHangsFewerLettersPerRisingOneThanUpsideDown) {
    const double upright = upside_down_share(demo_ink());
    // Checked first because with a share of zero the doubled bound below would be zero too, and
    // any positive share would pass.
    EXPECT_GT(upright, 0.0);
    EXPECT_GT(upside_down_share(turned(demo_ink(), 180)), 2.0 * upright);
}

TEST(PageOrientation, APageTooBareToTellStandsAsItIs) {
    Bitmap blank(200, 300), speck(200, 300);
    speck.set(100, 150);
    for (const Bitmap& b : {Bitmap{}, blank, speck}) EXPECT_EQ(page_turn(b), PageTurn::upright);
}

TEST(Turned, AQuarterTurnClockwiseMovesTheTopLeftToTheTopRight) {
    Bitmap b(2, 3);
    b.set(0, 0);
    const struct {
        // The size after the turn and where the ink of (0, 0) lands: at 90 degrees row r, column c
        // goes to row c, column rows - 1 - r, here (0, 1).
        int degrees, rows, cols, r, c;
    } cases[] = {{90, 3, 2, 0, 1}, {180, 2, 3, 1, 2}, {270, 3, 2, 2, 0}, {360, 2, 3, 0, 0}};
    for (const auto& c : cases) {
        const Bitmap t = turned(b, c.degrees);
        EXPECT_EQ(t.rows, c.rows) << c.degrees;
        EXPECT_EQ(t.cols, c.cols) << c.degrees;
        EXPECT_TRUE(t.at(c.r, c.c)) << c.degrees;
        // Turning on to a full circle must restore the ink: 90 is followed by 270, and 360 by
        // another 360, since 360 % 360 is 0.
        EXPECT_EQ(turned(t, 360 - c.degrees % 360).ink, b.ink) << c.degrees;
    }
}

}  // namespace
}  // namespace match
