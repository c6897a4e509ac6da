// The page's adaptive threshold: Sauvola's k decides whether the grey
// edge of a stroke (the anti-aliasing of small print) is ink. A page of
// vertical strokes, each a black core with grey columns on both sides, is
// binarised at several k and the ink width of a stroke counted. And the k
// is chosen per page: a page whose thin hairlines the default k breaks
// (letters of two stems joined by a grey hairline) is read at the lower k.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <algorithm>
#include <string>

#include "common/process_runner.h"
#include "image/page_image.h"
#include "image/sauvola_tiles.h"
#include "platform/worker_pool.h"

namespace match {
namespace {

// Strokes of three black columns with a grey column on each side, every
// 60 columns, as sparse as print on white paper.
std::string stroke_page(const std::string& dir, int grey) {
    PIX* page = pixCreate(400, 200, 8);
    pixSetAll(page);
    for (l_int32 left = 40; left + 5 < 360; left += 60) {
        for (l_int32 y = 90; y < 110; ++y) {
            pixSetPixel(page, left, y, static_cast<l_uint32>(grey));
            for (l_int32 c = 1; c <= 3; ++c) pixSetPixel(page, left + c, y, 0);
            pixSetPixel(page, left + 4, y, static_cast<l_uint32>(grey));
        }
    }
    const std::string path = dir + "/strokes-" + std::to_string(grey) + ".png";
    pixWrite(path.c_str(), page, IFF_PNG);
    pixDestroy(&page);
    return path;
}

// The ink columns of the middle row of the stroke starting at column 220.
int stroke_width(const InkPage& page) {
    int width = 0;
    for (int32_t c = 215; c < 235; ++c) width += page.ink.at(100, c);
    return width;
}

TEST(PageBinarisation, SauvolasFactorDecidesWhetherAStrokesGreyEdgeIsInk) {
    const std::string dir = testing::make_temp_dir();
    struct Case {
        int grey;
        double k;
        int width;
    };
    const Case cases[] = {
        {175, 0.35, 5},  // a light edge, taken in at the former k
        {175, kSauvolaFactor.value, 3},
        {165, 0.9, 3},
        {60, kSauvolaFactor.value, 5},  // a dark edge stays ink
        {230, 0.05, 3},                 // a faint one never is
    };
    for (const Case& c : cases) {
        BinariseOptions options;
        options.sauvola_factor = c.k;
        options.deskew = false;
        const InkPage page = read_ink_page(stroke_page(dir, c.grey), 0, options);
        EXPECT_EQ(stroke_width(page), c.width) << "grey " << c.grey << ", k " << c.k;
    }
}

// Letters of two black stems joined at the top by a one-pixel hairline of
// the given grey (255: none), every 40 columns.
std::string hairline_page(const std::string& dir, int grey) {
    PIX* page = pixCreate(400, 200, 8);
    pixSetAll(page);
    for (l_int32 left = 40; left + 12 < 360; left += 40) {
        for (l_int32 y = 80; y < 110; ++y)
            for (l_int32 c : {0, 1, 2, 9, 10, 11}) pixSetPixel(page, left + c, y, 0);
        for (l_int32 c = 3; c < 9; ++c)
            pixSetPixel(page, left + c, 80, static_cast<l_uint32>(grey));
    }
    const std::string path = dir + "/hairlines-" + std::to_string(grey) + ".png";
    pixWrite(path.c_str(), page, IFF_PNG);
    pixDestroy(&page);
    return path;
}

TEST(PageBinarisation, APageWhoseHairlinesBreakIsReadAtTheLowerK) {
    const std::string dir = testing::make_temp_dir();
    struct Case {
        int grey;
        double k;     // the k the page is read at
        bool joined;  // the hairline of the letter at column 200 is ink
    };
    const Case cases[] = {
        {185, kBrokenSauvola.value, true},   // a light hairline: lost at the default k only
        {190, kSauvolaFactor.value, false},  // lost at the check's k too: not told from a gap
        {60, kSauvolaFactor.value, true},    // a dark one holds at the default k
        {255, kSauvolaFactor.value, false},  // no hairlines: stems alone are no breakage
    };
    for (const Case& c : cases) {
        BinariseOptions options;
        options.deskew = false;
        const InkPage page = read_ink_page(hairline_page(dir, c.grey), 0, options);
        EXPECT_EQ(page.sauvola_factor, c.k) << "grey " << c.grey;
        EXPECT_EQ(page.ink.at(80, 205) != 0, c.joined) << "grey " << c.grey;
    }
    BinariseOptions fixed;
    fixed.deskew = false;
    fixed.sauvola_factor = kSauvolaFactor.value;  // a k given is kept
    const InkPage page = read_ink_page(hairline_page(dir, 185), 0, fixed);
    EXPECT_EQ(page.sauvola_factor, kSauvolaFactor.value);
    EXPECT_EQ(page.ink.at(80, 205), 0);
}

TEST(PageBinarisation, FaintHairlinesAreInkOnlyWhenJoinedOnPurpose) {
    const std::string dir = testing::make_temp_dir();
    struct Case {
        int grey;
        bool join;
        bool joined;  // the hairline of the letter at column 200 is ink
    };
    const Case cases[] = {
        {230, false, false},  // faint: below every k's reach
        {230, true, true},    // a thin dark stroke all the same
        {252, true, false},   // too faint to tell from the paper
        {255, true, false},   // no hairline, no ink made up between the stems
    };
    for (const Case& c : cases) {
        BinariseOptions options;
        options.deskew = false;
        options.join_hairlines = c.join;
        const InkPage page = read_ink_page(hairline_page(dir, c.grey), 0, options);
        EXPECT_EQ(page.ink.at(80, 205) != 0, c.joined) << "grey " << c.grey << ", join " << c.join;
        EXPECT_NE(page.ink.at(95, 201), 0) << "grey " << c.grey;  // the stems stay ink
        EXPECT_EQ(page.ink.at(95, 205), 0) << "grey " << c.grey;  // and the gap between them paper
    }
}

TEST(PageBinarisation, TheLowerKIsForPagesWithManyMorePiecesAtTheDefault) {
    struct Case {
        int64_t pieces, check_pieces;
        double k;
    };
    const Case cases[] = {
        {100, 100, kSauvolaFactor.value}, {111, 100, kSauvolaFactor.value},
        {112, 100, kBrokenSauvola.value}, {200, 100, kBrokenSauvola.value},
        {90, 100, kSauvolaFactor.value},  {0, 0, kSauvolaFactor.value},
        {5, 0, kSauvolaFactor.value},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sauvola_factor_for(c.pieces, c.check_pieces), c.k)
            << c.pieces << " pieces against " << c.check_pieces;
}

}  // namespace
}  // namespace match

namespace match {
namespace {

// A page larger than the tiles Sauvola's threshold is taken over (the demo
// page tiled to 2,600 x 2,200): its ink is the whole page's, pixel for
// pixel, at every k the reader uses.
TEST(PageBinarisation, ALargePageIsBinarisedTileByTileAsAWhole) {
    PIX* demo = pixRead((std::string(MATCH_SOURCE_DIR) + "/data/demo-page.png").c_str());
    PIX* grey = pixConvertTo8(demo, 0);
    PIX* page = pixCreate(2600, 2200, 8);
    for (l_int32 y = 0; y < 2200; y += pixGetHeight(grey))
        for (l_int32 x = 0; x < 2600; x += pixGetWidth(grey))
            pixRasterop(page, x, y, pixGetWidth(grey), pixGetHeight(grey), PIX_SRC, grey, 0, 0);
    for (const double k : {kSauvolaFactor.value, kCheckSauvola.value, kBrokenSauvola.value}) {
        BinariseOptions options;
        options.sauvola_factor = k;
        options.deskew = false;
        const BinaryPage tiled = binarise_page(page, options);
        PIX* whole = nullptr;
        const int half =
            std::clamp(2600 / kWindowPerSide.value, kLeastHalfWindow.value, kMostHalfWindow.value);
        ASSERT_EQ(pixSauvolaBinarize(page, half, static_cast<float>(k), 1, nullptr, nullptr,
                                     nullptr, &whole),
                  0);
        l_int32 same = 0;
        pixEqual(tiled.pix.get(), whole, &same);
        EXPECT_EQ(same, 1) << k;
        pixDestroy(&whole);
    }
    for (PIX* p : {demo, grey, page}) pixDestroy(&p);
}

// The demo page tiled over w x h.
PIX* tiled_demo(l_int32 w, l_int32 h) {
    PIX* demo = pixRead((std::string(MATCH_SOURCE_DIR) + "/data/demo-page.png").c_str());
    PIX* grey = pixConvertTo8(demo, 0);
    PIX* page = pixCreate(w, h, 8);
    for (l_int32 y = 0; y < h; y += pixGetHeight(grey))
        for (l_int32 x = 0; x < w; x += pixGetWidth(grey))
            pixRasterop(page, x, y, pixGetWidth(grey), pixGetHeight(grey), PIX_SRC, grey, 0, 0);
    pixDestroy(&demo);
    pixDestroy(&grey);
    return page;
}

TEST(PageBinarisation, TheInkIsTheSameBitsOnAnyPoolHoweverThePageIsCut) {
    struct Size {
        l_int32 w, h;
    };
    const Size sizes[] = {{2600, 2200}, {1783, 1419}, {1135, 431}, {3000, 120}, {90, 40}, {12, 9}};
    for (const Size z : sizes) {
        PIX* page = tiled_demo(z.w, z.h);
        BinariseOptions options;  // k chosen by the page, and a fixed k
        options.deskew = false;
        BinariseOptions fixed = options;
        fixed.sauvola_factor = kBrokenSauvola.value;
        for (const BinariseOptions& o : {options, fixed}) {
            const BinaryPage alone = binarise_page(page, o);
            ASSERT_TRUE(alone.pix) << z.w << "x" << z.h;
            for (const int threads : {1, 2, 7, 16}) {
                WorkerPool pool(threads);
                const BinaryPage shared = binarise_page(page, o, &pool);
                ASSERT_TRUE(shared.pix);
                l_int32 same = 0;
                pixEqual(alone.pix.get(), shared.pix.get(), &same);
                EXPECT_EQ(same, 1) << z.w << "x" << z.h << " on " << threads << " threads";
                EXPECT_EQ(shared.sauvola_factor, alone.sauvola_factor);
            }
        }
        pixDestroy(&page);
    }
}

TEST(PageBinarisation, APageIsCutTowardsThePoolsThreadsWhileItsTilesHoldTheWindow) {
    struct Case {
        int w, h, half, wanted, nx, ny;
    };
    const Case cases[] = {
        {2480, 3508, 35, 1, 2, 3},   // the memory bound's grid
        {2480, 3508, 35, 12, 3, 4},  // each cut across the tiles' longer side
        {1783, 1419, 17, 4, 2, 2},  {1783, 1419, 17, 1, 1, 1},
        {300, 200, 8, 16, 4, 3},  // no tile narrower than 8 half-widths
        {100, 60, 8, 16, 1, 1},
    };
    for (const Case& c : cases) {
        const TileGrid g = sauvola_grid(c.w, c.h, c.half, c.wanted);
        EXPECT_EQ(g.nx, c.nx) << c.w << "x" << c.h << " for " << c.wanted;
        EXPECT_EQ(g.ny, c.ny) << c.w << "x" << c.h << " for " << c.wanted;
    }
}

}  // namespace
}  // namespace match
