// The page's adaptive threshold: Sauvola's k decides whether the grey
// edge of a stroke (the anti-aliasing of small print) is ink. A page of
// vertical strokes, each a black core with grey columns on both sides, is
// binarised at several k and the ink width of a stroke counted.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <string>

#include "common/process_runner.h"
#include "page_reading.h"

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
        {175, kSauvolaFactor, 3}, {165, 0.9, 3}, {60, kSauvolaFactor, 5},  // a dark edge stays ink
        {230, 0.05, 3},                                                    // a faint one never is
    };
    for (const Case& c : cases) {
        BinariseOptions options;
        options.sauvola_factor = c.k;
        options.deskew = false;
        const InkPage page = read_ink_page(stroke_page(dir, c.grey), 0, options);
        EXPECT_EQ(stroke_width(page), c.width) << "grey " << c.grey << ", k " << c.k;
    }
}

}  // namespace
}  // namespace match
