// Small text enlarged from its grey levels before binarisation: the
// letters' height measured on the page's ink, the factor chosen from it
// (none for print-sized letters nor for specks, at most kMostEnlargement,
// within the page size limit), and a screen line of anti-aliased letters binarised at that
// size.
#include "image/small_text.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <cstdint>

#include "image/image_params.h"
#include "image/page_image.h"

namespace match {
namespace {

// A line of "letters" `high` rows high and 2 columns wide every 5 columns,
// black with a grey column each side (anti-aliasing), on white.
PixHandle screen_line(l_int32 high) {
    PixHandle page(pixCreate(300, 60, 8));
    pixSetAll(page.get());
    for (l_int32 c = 10; c + 4 < 290; c += 5)
        for (l_int32 r = 20; r < 20 + high; ++r) {
            pixSetPixel(page.get(), c, r, 160);
            pixSetPixel(page.get(), c + 1, r, 0);
            pixSetPixel(page.get(), c + 2, r, 0);
            pixSetPixel(page.get(), c + 3, r, 160);
        }
    return page;
}

TEST(SmallText, TheEnlargementFollowsTheLettersHeight) {
    struct Case {
        int32_t letters;
        int64_t w, h;
        int32_t factor;
    };
    const Case cases[] = {
        {0, 800, 400, 1},     // no letters
        {30, 2500, 3500, 1},  // print at 300 dpi
        {14, 1200, 1700, 1},  // 10 pt at 150 dpi
        {10, 800, 400, 2},    // a screen's 13 px text
        {7, 800, 400, 3},     // 10 px text
        {6, 800, 400, 4},     // at most four times
        {5, 800, 400, 1},     // specks or noise, not letters
        {7, 6000, 6000, 1},   // nine times the pixels would pass the limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(enlargement_for(c.letters, c.w, c.h), c.factor) << c.letters << " " << c.w;
}

TEST(SmallText, TheLettersHeightIsTheUpperQuartileOfThePieces) {
    // Twelve pieces, `tall` of them 20 rows high and the rest 10 (capitals
    // among small letters), and specks a row high that take no part.
    struct Case {
        l_int32 tall;
        int32_t height;
    };
    for (const Case c : {Case{0, 10}, Case{3, 10}, Case{4, 20}, Case{12, 20}}) {
        PixHandle ink(pixCreate(120, 40, 1));
        for (l_int32 i = 0; i < 12; ++i)
            pixRasterop(ink.get(), 4 + 8 * i, 5, 3, i < c.tall ? 20 : 10, PIX_SET, nullptr, 0, 0);
        for (l_int32 i = 0; i < 20; ++i) pixSetPixel(ink.get(), 2 + 4 * i, 35, 1);
        EXPECT_EQ(letter_height(ink.get()), c.height) << c.tall;
    }
}

TEST(SmallText, AScreenLineIsBinarisedEnlargedAndPrintIsNot) {
    const PixHandle small = screen_line(8);
    const InkPage ink = ink_page(small.get(), BinariseOptions{}, "screen.png", 0);
    EXPECT_GT(ink.scale, 1);
    EXPECT_EQ(ink.ink.rows, 60 * ink.scale);
    EXPECT_EQ(ink.source_rows, 60);
    EXPECT_EQ(pixGetHeight(ink.grey.get()), 60);  // the page as given
    const PixHandle tall = screen_line(30);
    const InkPage print = ink_page(tall.get(), BinariseOptions{}, "print.png", 0);
    EXPECT_EQ(print.scale, 1);
    EXPECT_EQ(print.ink.rows, 60);
}

}  // namespace
}  // namespace match
