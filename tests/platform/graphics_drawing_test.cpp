// The drawing operations of the graphics layer, pixel for pixel: expected
// regions are written as one hex digit per pixel ('.' for colour 0).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace match {
namespace {

// Runs without a window; the tests read the result from the framebuffer in g.
Graphics fresh() {
    Graphics g;
    initgraph(g, DisplayBackend::none, "test");
    return g;
}

char digit(uint8_t p) {
    // A stray value such as 0x10 has no low bits set but is not 0, so it prints as '0' and cannot
    // pass for the '.' of a black pixel.
    return p == 0 ? '.' : "0123456789ABCDEF"[p & 0x0F];
}

// Compares the region with top-left (x0, y0) against the art; names the first
// differing pixel.
void expect_region(const Graphics& g, int x0, int y0, std::initializer_list<const char*> art) {
    // Only the pixels spelled out in the art are compared, with rows running down from y0. The
    // return after the first mismatch keeps one shifted shape from flooding the log.
    int y = y0;
    for (const char* row : art) {
        const std::string expected = row;
        for (size_t i = 0; i < expected.size(); ++i) {
            const int x = x0 + static_cast<int>(i);
            const char actual = digit(getpixel(g, x, y));
            if (actual != expected[i]) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual << ", expected "
                              << expected[i];
                return;
            }
        }
        ++y;
    }
}

long count_set(const Graphics& g) {
    long n = 0;
    // The comparison adds 1 for each pixel that is not black, whatever its colour. Scanning the
    // whole screen also catches pixels drawn where a test does not probe.
    for (uint8_t p : g.pixels) n += p != 0;
    return n;
}

TEST(GraphicsStart, InitgraphGivesABlackScreenAndTheDefaultStyles) {
    Graphics g;
    // Dirties the screen first, so the zero count below can only come from initgraph clearing it.
    g.pixels.fill(3);
    initgraph(g, DisplayBackend::none, "sqmatch");
    EXPECT_EQ(graphresult(g), grOk);
    EXPECT_EQ(count_set(g), 0);
    EXPECT_EQ(g.colour, 15);
    EXPECT_EQ(g.fill_pattern, 1);
    EXPECT_EQ(g.fill_colour, 15);
    EXPECT_EQ(g.line_pattern, 0xFFFF);
    EXPECT_EQ(g.title, "sqmatch");
    EXPECT_EQ(g.window, nullptr);
    EXPECT_STREQ(grapherrormsg(grOk), "No error");
    EXPECT_NE(std::string(grapherrormsg(grNoWindowBackend)).find("no window"), std::string::npos);
}

TEST(GraphicsPalette, IsTheStandardSixteenColours) {
    const std::vector<uint32_t> expected = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(kPalette[i], expected[i]) << i;
}

TEST(GraphicsPutpixel, SetsOnePixelAndDropsPixelsOffEveryEdge) {
    Graphics g = fresh();
    struct Case {
        int x, y;
    };
    // Six points lie just or far outside the screen and only the last, the bottom right corner,
    // lies on it. A count of 1 therefore shows that no outside point wrapped round to another row
    // or column.
    for (auto [x, y] : {Case{-1, 0}, Case{640, 0}, Case{0, -1}, Case{0, 480}, Case{-100000, 5},
                        Case{5, 100000}, Case{639, 479}}) {
        putpixel(g, x, y, 9);
    }
    EXPECT_EQ(count_set(g), 1);
    EXPECT_EQ(getpixel(g, 639, 479), 9);
    EXPECT_EQ(getpixel(g, -1, 0), 0);
    putpixel(g, 0, 0, 0x1E);  // only the low four bits are a colour
    EXPECT_EQ(getpixel(g, 0, 0), 0x0E);
}

TEST(GraphicsBar, InterleavePatternNineIsFixedToTheScreenAndClearsItsGaps) {
    Graphics g = fresh();
    setfillstyle(g, 1, 1);
    bar(g, 2, 4, 21, 11);
    setfillstyle(g, 9, 4);
    // The pattern is aligned to screen coordinates, not to the bar's corner: row 5 begins at x = 3
    // with the second half of a pair, then has gaps at x = 4 and 5. Those gaps turn black instead
    // of keeping the colour 1 drawn before.
    bar(g, 3, 5, 18, 8);
    // clang-format off
    expect_region(g, 2, 4,
                  {"11111111111111111111",
                   "14..44..44..44..4111",
                   "1.44..44..44..44.111",
                   "14..44..44..44..4111",
                   "1.44..44..44..44.111",
                   "11111111111111111111",
                   "11111111111111111111",
                   "11111111111111111111"});
    // clang-format on
}

TEST(GraphicsBar, InterleavePatternFollowsTheByteTableOverAWholeTile) {
    Graphics g = fresh();
    setfillstyle(g, 9, 4);
    bar(g, 0, 450, 100, 479);  // the progress bar's background
    const uint8_t P[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    for (int y = 450; y <= 479; ++y) {
        // Runs one column past the bar's right edge at 100, so a bar drawn too wide fails at x =
        // 101.
        for (int x = 0; x <= 101; ++x) {
            // The row of the table comes from the screen's y and the bit from the screen's x,
            // leftmost pixel in the top bit. At y = 450 the row is 450 % 8 = 2, and at x = 0 the
            // shift is 7.
            const bool on = x <= 100 && ((P[y % 8] >> (7 - x % 8)) & 1) != 0;
            ASSERT_EQ(getpixel(g, x, y), on ? 4 : 0) << x << "," << y;
        }
    }
}

TEST(GraphicsBar, SolidPatternFillsCornersIncludedWithoutOutline) {
    Graphics g = fresh();
    setfillstyle(g, 1, 1);
    bar(g, 2, 4, 21, 11);
    setcolor(g, 7);  // the outline colour plays no part
    setfillstyle(g, 1, 12);
    // Both corners belong to the bar, so 3 to 18 fills 16 columns and 5 to 8 fills 4 rows.
    bar(g, 3, 5, 18, 8);
    // clang-format off
    expect_region(g, 2, 4,
                  {"11111111111111111111",
                   "1CCCCCCCCCCCCCCCC111",
                   "1CCCCCCCCCCCCCCCC111",
                   "1CCCCCCCCCCCCCCCC111",
                   "1CCCCCCCCCCCCCCCC111",
                   "11111111111111111111",
                   "11111111111111111111",
                   "11111111111111111111"});
    // clang-format on
}

TEST(GraphicsBar, ClipsAtEveryEdge) {
    struct Case {
        int l, t, r, b;
        long pixels;
    };
    // The counts are the inclusive parts left on the 640 x 480 screen: -10 to 5 keeps 0 to 5 on
    // each axis, 6 * 6 = 36, and 630 to 700 by 470 to 500 keeps 10 * 10 = 100. Bars wholly outside
    // must draw nothing rather than a line along the edge.
    for (auto [l, t, r, b, pixels] :
         {Case{-10, -10, 5, 5, 36}, Case{630, 470, 700, 500, 100}, Case{-50, -50, -1, -1, 0},
          Case{640, 0, 700, 10, 0}, Case{0, 480, 10, 500, 0}, Case{-5, 100, 644, 100, 640},
          Case{100, -5, 100, 484, 480}}) {
        Graphics g = fresh();
        setfillstyle(g, 1, 2);
        bar(g, l, t, r, b);
        EXPECT_EQ(count_set(g), pixels) << l << "," << t << "," << r << "," << b;
    }
}

TEST(GraphicsRectangle, DrawsTheThreeCandidatePatternsSideBySide) {
    struct Case {
        uint16_t pattern;
        std::vector<const char*> art;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {0xFFFF,
         {"............................",
          ".CCCCCCCCCCCCCCCCCCCCCCCCCC.",
          ".C........................C.",
          ".C........................C.",
          ".C........................C.",
          ".C........................C.",
          ".CCCCCCCCCCCCCCCCCCCCCCCCCC.",
          "............................"}},
        {0x5555,
         {"............................",
          "..C.C.C.C.C.C.C.C.C.C.C.C.C.",
          ".C........................C.",
          "............................",
          ".C........................C.",
          "............................",
          ".CC.C.C.C.C.C.C.C.C.C.C.C.C.",
          "............................"}},
        {0x1111,
         {"............................",
          "....C...C...C...C...C...C...",
          "............................",
          "............................",
          ".C........................C.",
          "............................",
          "....C...C...C...C...C...C...",
          "............................"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Graphics g = fresh();
        setcolor(g, 12);
        // The pattern is read from its top bit and starts again on each side, left to right or top
        // to bottom. With 0x5555 pixel 0 is a gap and pixel 1 is set, so the top side begins at x
        // = 2; with 0x1111 pixel 3 is the first set, at x = 4. A corner belongs to two sides:
        // under 0x5555 the corner (1, 6) is a gap for the bottom side but pixel 5 of the left
        // side, so it is set.
        setlinestyle(g, 4, c.pattern, 1);
        rectangle(g, 1, 1, 26, 6);
        int y = 0;
        // Each row is compared by a call of its own, so one wrong row does not hide mismatches in
        // the rows after it.
        for (const char* row : c.art) expect_region(g, 0, y++, {row});
    }
}

TEST(GraphicsRectangle, LeavesThePatternsGapsUntouched) {
    Graphics g = fresh();
    setfillstyle(g, 1, 1);
    // Colour 1 underneath makes the gaps visible: a line leaves them alone, unlike the interleaved
    // bar, which paints its gaps black.
    bar(g, 0, 0, 27, 7);
    setcolor(g, 12);
    setlinestyle(g, 4, 0x5555, 1);
    rectangle(g, 1, 1, 26, 6);
    // clang-format off
    expect_region(g, 0, 0,
                  {"1111111111111111111111111111",
                   "11C1C1C1C1C1C1C1C1C1C1C1C1C1",
                   "1C111111111111111111111111C1",
                   "1111111111111111111111111111",
                   "1C111111111111111111111111C1",
                   "1111111111111111111111111111",
                   "1CC1C1C1C1C1C1C1C1C1C1C1C1C1",
                   "1111111111111111111111111111"});
    // clang-format on
}

TEST(GraphicsRectangle, ClipsAtEveryEdge) {
    struct Case {
        int l, t, r, b;
        long pixels;
    };
    // Corner pixels are counted once. The first case keeps its right and bottom sides, 11 + 11 - 1
    // = 21 pixels, and the second its top and left sides, 10 + 10 - 1 = 19. In the last two, a
    // pair of opposite sides crosses the whole screen while the other pair lies outside.
    for (auto [l, t, r, b, pixels] :
         {Case{-5, -5, 10, 10, 21}, Case{630, 470, 645, 485, 19}, Case{-20, -20, -1, -1, 0},
          Case{-5, 100, 644, 110, 2 * 640}, Case{100, -5, 110, 484, 2 * 480}}) {
        Graphics g = fresh();
        setcolor(g, 12);
        rectangle(g, l, t, r, b);
        EXPECT_EQ(count_set(g), pixels) << l << "," << t << "," << r << "," << b;
    }
}

TEST(GraphicsLine, DefaultStyleIsSolidAndStyleZeroIgnoresThePattern) {
    Graphics g = fresh();
    setcolor(g, 10);
    line(g, 0, 0, 9, 0);
    // With this pattern only every fourth pixel would be set if style 0 took notice of it, so a
    // solid second row shows that it does not.
    setlinestyle(g, 0, 0x1111, 1);
    line(g, 0, 1, 9, 1);
    expect_region(g, 0, 0, {"AAAAAAAAAA", "AAAAAAAAAA", ".........."});
}

TEST(GraphicsLine, PatternCountsFromTheSegmentsStart) {
    Graphics g = fresh();
    setcolor(g, 11);
    // Pixels 3, 7, 11 and so on from the first endpoint are set, so swapping the endpoints moves
    // the dots: the first line sets x = 17, 13, 9, 5 and 1, the second x = 3, 7, 11, 15 and 19.
    setlinestyle(g, 4, 0x1111, 1);
    line(g, 20, 0, 0, 0);   // right to left: pixel i is x = 20 - i
    line(g, 0, 1, 20, 1);   // left to right
    line(g, 22, 0, 22, 9);  // top to bottom
    line(g, 23, 9, 23, 0);  // bottom to top
    // clang-format off
    expect_region(g, 0, 0,
                  {".B...B...B...B...B......",
                   "...B...B...B...B...B....",
                   ".......................B",
                   "......................B.",
                   "........................",
                   "........................",
                   ".......................B",
                   "......................B.",
                   "........................",
                   "........................"});
    // clang-format on
}

TEST(GraphicsLine, SlantedLinesFollowBresenham) {
    Graphics g = fresh();
    setcolor(g, 15);
    // The exact height is x / 3 and each pixel takes the nearest row: x = 1 gives 0.33 and stays
    // on row 0, x = 2 gives 0.67 and moves to row 1. That is why the end runs are two pixels long
    // and the inner ones three.
    line(g, 0, 0, 9, 3);
    line(g, 0, 5, 4, 9);
    // clang-format off
    expect_region(g, 0, 0,
                  {"FF........",
                   "..FFF.....",
                   ".....FFF..",
                   "........FF",
                   "..........",
                   "F.........",
                   ".F........",
                   "..F.......",
                   "...F......",
                   "....F....."});
    // clang-format on
}

TEST(GraphicsLine, ClipsAtEveryEdgeKeepingThePatternPhase) {
    struct Case {
        int x1, y1, x2, y2;
        long pixels;
        int probe_x, probe_y;
        bool probe_set;
    };
    // The pattern counts from the given endpoint even when that lies off the screen. In the first
    // case x = 2 is pixel 7 and set, while x = 3 is pixel 8 and a gap; a count restarted at the
    // screen edge would set x = 3 instead. One visible pixel in four is set, hence 640 / 4 = 160
    // across and 480 / 4 = 120 down.
    for (auto [x1, y1, x2, y2, pixels, px, py, set] :
         {Case{-5, 10, 644, 10, 160, 2, 10, true},  // set where (x + 5) mod 4 = 3
          Case{-5, 10, 644, 10, 160, 3, 10, false},
          Case{644, 11, -5, 11, 160, 1, 11, true},   // set where (644 - x) mod 4 = 3
          Case{10, -5, 10, 484, 120, 10, 2, true},   // set where (y + 5) mod 4 = 3
          Case{11, 484, 11, -5, 120, 11, 1, true},   // set where (484 - y) mod 4 = 3
          Case{-10, -10, -1, 500, 0, 0, 0, false},   // wholly left of the screen
          Case{640, 0, 700, 479, 0, 639, 0, false},  // wholly right of it
          Case{0, -1, 639, -1, 0, 0, 0, false},      // above it
          Case{0, 480, 639, 480, 0, 0, 479, false},  // below it
          Case{-3, -3, 3, 3, 1, 0, 0, true}}) {      // i = 3 is (0, 0); i = 7 is past the end
        Graphics g = fresh();
        setcolor(g, 5);
        setlinestyle(g, 4, 0x1111, 1);
        line(g, x1, y1, x2, y2);
        EXPECT_EQ(count_set(g), pixels) << x1 << "," << y1 << " " << x2 << "," << y2;
        EXPECT_EQ(getpixel(g, px, py) != 0, set) << px << "," << py;
    }
}

TEST(GraphicsLine, ASlantedLineAcrossACornerShowsItsVisiblePart) {
    Graphics g = fresh();
    setcolor(g, 5);
    line(g, -3, -3, 3, 3);
    line(g, 645, 470, 635, 480);  // (639, 476) to (636, 479) are on the screen
    EXPECT_EQ(count_set(g), 4 + 4);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(getpixel(g, i, i), 5) << i;
    // Along this line x + y stays at 645 + 470 = 1115, which gives y = 476 at x = 639 and y = 479
    // at x = 636.
    for (int x = 636; x <= 639; ++x) EXPECT_EQ(getpixel(g, x, 470 + 645 - x), 5) << x;
}

TEST(GraphicsViewport, BoundsOnlyClearviewport) {
    Graphics g = fresh();
    setfillstyle(g, 1, 1);
    bar(g, 0, 0, 639, 479);
    // The viewport covers the bottom 120 rows, 360 to 479, and clearviewport blackens just those.
    setviewport(g, 0, 360, 639, 479, 0);
    clearviewport(g);
    putpixel(g, 5, 5, 2);  // outside the viewport: still drawn
    setfillstyle(g, 1, 3);
    bar(g, 10, 350, 12, 370);  // across its edge: not clipped
    EXPECT_EQ(getpixel(g, 5, 5), 2);
    EXPECT_EQ(getpixel(g, 639, 359), 1);
    EXPECT_EQ(getpixel(g, 0, 360), 0);
    EXPECT_EQ(getpixel(g, 639, 479), 0);
    EXPECT_EQ(getpixel(g, 11, 350), 3);
    EXPECT_EQ(getpixel(g, 11, 370), 3);
    // The rest of the screen holds colours other than 0, so black pixels can be counted without
    // regard to position. The later bar takes back 3 columns over rows 360 to 370, which is 3 *
    // 11.
    long cleared = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) cleared += getpixel(g, x, y) == 0;
    }
    EXPECT_EQ(cleared, 640 * 120 - 3 * 11);  // less the bar's part below row 359
    setviewport(g, 0, 0, 639, 479, 0);
    cleardevice(g);
    EXPECT_EQ(count_set(g), 0);
}

TEST(GraphicsViewport, ClearviewportClipsAViewportReachingOffTheScreen) {
    Graphics g = fresh();
    setfillstyle(g, 1, 1);
    bar(g, 0, 0, 639, 479);
    setviewport(g, 600, 470, 700, 500, 0);
    clearviewport(g);
    // Only columns 600 to 639 and rows 470 to 479 of the viewport exist on the screen, a 40 by 10
    // patch.
    EXPECT_EQ(count_set(g), 640 * 480 - 40 * 10);
}

// A 25 x 25 block with a distinctive content: an outline and a diagonal.
void draw_block(Graphics& g, int left, int top) {
    // The outline looks the same with x and y swapped, but the diagonal runs beside the block's
    // own, from (2, 3) to (20, 21), so a transposed copy would differ. The calls leave colour 14
    // set in g and use whatever line style is current.
    setcolor(g, 12);
    rectangle(g, left, top, left + 24, top + 24);
    setcolor(g, 14);
    line(g, left + 2, top + 3, left + 20, top + 21);
}

TEST(GraphicsImage, GetAndPutCopyABlockCornersIncluded) {
    Graphics g = fresh();
    draw_block(g, 48, 360);
    ImageBlock block;
    getimage(g, 48, 360, 72, 384, block);
    EXPECT_EQ(block.width, 25);
    EXPECT_EQ(block.height, 25);
    EXPECT_LE(block.pixels.size() + 8, 1000u);  // it would fit ImageBuf
    setfillstyle(g, 1, 1);
    // Gives the target a background other than black, so the checks after the loop can tell copied
    // black from untouched screen. It stays clear of the source block, which the loop still reads
    // from the screen.
    bar(g, 0, 0, 30, 30);
    putimage(g, 3, 4, block, kCopyPut);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x) {
            ASSERT_EQ(getpixel(g, 3 + x, 4 + y), getpixel(g, 48 + x, 360 + y)) << x << "," << y;
        }
    }
    EXPECT_EQ(getpixel(g, 2, 4), 1);   // left of the block
    EXPECT_EQ(getpixel(g, 28, 4), 1);  // right of it
    EXPECT_EQ(getpixel(g, 3, 29), 1);  // below it
    EXPECT_EQ(getpixel(g, 4, 5), 0);   // the block's black replaces the colour under it
}

TEST(GraphicsImage, ALaterBlockReplacesTheRowItOverlaps) {
    Graphics g = fresh();
    setcolor(g, 12);
    rectangle(g, 0, 360, 24, 384);  // solid outline
    setlinestyle(g, 4, 0x5555, 1);
    rectangle(g, 48, 360, 72, 384);  // every second pixel, starting with a gap
    ImageBlock solid, dotted;
    getimage(g, 0, 360, 24, 384, solid);
    getimage(g, 48, 360, 72, 384, dotted);
    // A block is 25 rows high but the second is placed 24 rows lower, so both cover row 48. The
    // dotted block has to go second for its top row to win there.
    putimage(g, 0, 24, solid, kCopyPut);
    putimage(g, 0, 48, dotted, kCopyPut);
    EXPECT_EQ(getpixel(g, 0, 47), 12);  // the solid block's left side
    EXPECT_EQ(getpixel(g, 0, 48), 0);   // its bottom-left corner, replaced by the dotted top row
    EXPECT_EQ(getpixel(g, 1, 48), 12);
    EXPECT_EQ(getpixel(g, 2, 48), 0);
}

TEST(GraphicsImage, BlocksClipAtTheEdgesAndOffScreenPixelsReadAsBlack) {
    Graphics g = fresh();
    setfillstyle(g, 1, 6);
    bar(g, 0, 0, 639, 479);
    ImageBlock block;
    // The block keeps its full 25 x 25 size; the part beyond the screen is stored as black.
    getimage(g, 630, 470, 654, 494, block);  // 10 x 10 on the screen
    long on = 0;
    for (uint8_t p : block.pixels) on += p == 6;
    EXPECT_EQ(on, 100);
    cleardevice(g);
    // At -20 only block columns and rows 20 to 24 reach the screen, and those came from outside
    // it. The count of 100 is thus due to the second put alone.
    putimage(g, -20, -20, block, kCopyPut);  // lands in (0..4, 0..4), all black
    putimage(g, 630, 470, block, kCopyPut);
    EXPECT_EQ(count_set(g), 100);
    EXPECT_EQ(getpixel(g, 639, 479), 6);
}

TEST(GraphicsImage, PutimageCombinesByItsOperation) {
    struct Case {
        int op;
        uint8_t under, block, result;
    };
    // In bits 5 is 0101 and 3 is 0011, so xor gives 0110 = 6, or gives 0111 = 7 and and gives 0001
    // = 1. kNotPut ignores the pixel underneath and inverts the block's four bits: 0011 becomes
    // 1100 = 12.
    for (auto [op, under, value, result] :
         {Case{kCopyPut, 5, 3, 3}, Case{kXorPut, 5, 3, 6}, Case{kOrPut, 5, 3, 7},
          Case{kAndPut, 5, 3, 1}, Case{kNotPut, 5, 3, 12}}) {
        Graphics g = fresh();
        putpixel(g, 0, 0, under);
        ImageBlock block{1, 1, {value}};
        putimage(g, 0, 0, block, op);
        EXPECT_EQ(getpixel(g, 0, 0), result) << op;
    }
}

}  // namespace
}  // namespace match
