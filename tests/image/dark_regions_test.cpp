// Light letters on dark ground turned over before binarisation: a dark
// band across a light page (a title bar, a selected row), a page all
// white on black; and what is left as it is: a light page, a dimly lit one
// whose letters are still dark, a dark table with noise beside a sheet.
#include "image/dark_regions.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdint>
#include <vector>

#include "image/page_image.h"

namespace match {
namespace {

struct Grey {
    PixHandle pix;
    explicit Grey(l_int32 w, l_int32 h, l_uint32 ground) : pix(pixCreate(w, h, 8)) {
        pixSetAllArbitrary(pix.get(), ground);
    }
    void fill(l_int32 top, l_int32 left, l_int32 rows, l_int32 cols, l_uint32 v) {
        for (l_int32 r = top; r < top + rows; ++r)
            for (l_int32 c = left; c < left + cols; ++c) pixSetPixel(pix.get(), c, r, v);
    }
    // "Letters": strokes 2 columns wide and 10 rows high, 6 columns apart.
    void letters(l_int32 top, l_int32 left, l_int32 right, l_uint32 v) {
        for (l_int32 c = left; c + 2 <= right; c += 6) fill(top, c, 10, 2, v);
    }
    l_uint32 at(l_int32 r, l_int32 c) const {
        l_uint32 v = 0;
        pixGetPixel(pix.get(), c, r, &v);
        return v;
    }
};

l_uint32 value_at(PIX* p, l_int32 r, l_int32 c) {
    l_uint32 v = 0;
    pixGetPixel(p, c, r, &v);
    return v;
}

TEST(DarkRegions, ADarkBandsLightLettersAreTurnedDarkAndTheLightPageLeft) {
    // A light page with dark letters; a band 30 rows high of ground 40
    // with light letters (230).
    Grey page(400, 200, 245);
    page.letters(20, 20, 380, 20);
    page.fill(80, 0, 30, 400, 40);
    page.letters(90, 20, 380, 230);
    const PixHandle turned = dark_regions_turned(page.pix.get());
    ASSERT_TRUE(turned);
    EXPECT_GT(value_at(turned.get(), 84, 200), 200u);   // the band's ground: light
    EXPECT_LT(value_at(turned.get(), 95, 20), 60u);     // its letter: dark
    EXPECT_EQ(value_at(turned.get(), 25, 20), 20u);     // the page's letter as it was
    EXPECT_EQ(value_at(turned.get(), 150, 200), 245u);  // the page's paper as it was
}

TEST(DarkRegions, WhatHoldsNoLightLettersIsLeftAsItIs) {
    struct Case {
        const char* what;
        l_uint32 ground, letters;
        bool noise;
    };
    const Case cases[] = {
        {"a light page", 240, 20, false},
        {"a dimly lit page, its letters darker still", 90, 15, false},
        {"a dark table with noise, no letters", 50, 0, true},
    };
    for (const Case& c : cases) {
        Grey page(300, 200, c.ground);
        if (c.letters > 0)
            for (l_int32 top = 20; top < 180; top += 20) page.letters(top, 10, 290, c.letters);
        if (c.noise)
            for (l_int32 r = 0; r < 200; ++r)
                for (l_int32 col = (r * 7) % 3; col < 300; col += 3)
                    page.fill(r, col, 1, 1, c.ground + ((r * 31 + col * 17) % 21) - 10);
        const PixHandle turned = dark_regions_turned(page.pix.get());
        ASSERT_TRUE(turned) << c.what;
        l_int32 same = 0;
        pixEqual(turned.get(), page.pix.get(), &same);
        EXPECT_EQ(same, 1) << c.what;
    }
}

TEST(DarkRegions, TilesLieInADarkRegionWhereMostAboutThemAreDark) {
    // A grid 6 x 6 of tile grounds: the lower half dark; one dark tile
    // alone in the light half (a bold letter's stroke) and one light
    // tile alone in the dark half (a letter).
    std::vector<uint8_t> ground(36, 240);
    for (size_t i = 18; i < 36; ++i) ground[i] = 30;
    ground[7] = 20;
    ground[27] = 230;
    const std::vector<uint8_t> dark = dark_tiles(ground, 6, 6);
    for (size_t i = 0; i < 36; ++i) EXPECT_EQ(dark[i], i >= 18 ? 1 : 0) << i;
}

TEST(DarkRegions, APageWhiteOnBlackIsReadAsInkWhereItsLettersAre) {
    Grey page(400, 200, 10);
    for (l_int32 top = 20; top < 180; top += 30) page.letters(top, 20, 380, 235);
    const InkPage ink = ink_page(page.pix.get(), BinariseOptions{}, "white-on-black.png", 0);
    // (Letters this small are read enlarged: the ink is `scale` times the
    // page each way.)
    const int32_t s = ink.scale;
    ASSERT_EQ(ink.ink.rows, 200 * s);
    EXPECT_TRUE(ink.ink.at(25 * s, 20 * s));    // a letter's stroke
    EXPECT_FALSE(ink.ink.at(25 * s, 24 * s));   // between strokes
    EXPECT_FALSE(ink.ink.at(10 * s, 200 * s));  // the ground
    // The grey kept for the outputs (a searchable PDF's image) is the page
    // as given, not turned over.
    EXPECT_EQ(value_at(ink.grey.get(), 10, 200), 10u);
}

}  // namespace
}  // namespace match
