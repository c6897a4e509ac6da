// The results table in both layouts: sample plots, the template
// area, the progress bar, template cells and the candidate blocks.
#include "display/results_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "state/variant.h"

namespace match {
namespace {

using Pixel = std::pair<int, int>;  // x, y

Graphics fresh() {
    Graphics g;
    initgraph(g, DisplayBackend::none, "test");
    return g;
}

// Samples at frame positions (row r, column q), stored as sample extraction would
// store them about a centre of (32, 32) with scales that are powers of two,
// so r = s0 * S0 + 32 comes back exactly.
template <class Variant = PerAxis>
FrameSamples frame_with(const std::vector<std::pair<double, double>>& positions, int16_t width,
                        int16_t height) {
    FrameSamples f;
    f.image_center_x = 32.0f;
    f.image_center_y = 32.0f;
    f.image_width = width;
    f.image_height = height;
    Variant::set_frame_scale(f);
    const double S0 = Variant::frame_scale_x(f), S1 = Variant::frame_scale_y(f);
    for (auto [r, q] : positions) {
        f.input_data.push_back(static_cast<float>((r - 32.0) / S0));
        f.input_data.push_back(static_cast<float>((q - 32.0) / S1));
    }
    return f;
}

// The set pixels of the region, in row order.
std::set<Pixel> set_pixels(const Graphics& g, int x0, int y0, int x1, int y1) {
    std::set<Pixel> out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (getpixel(g, x, y) != 0) out.insert({x, y});
        }
    }
    return out;
}

TemplateFit template_with(std::vector<std::pair<int16_t, int16_t>> points) {
    TemplateFit t;
    t.char_pixel_no = static_cast<int16_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        t.char_support[i].pos_x = points[i].first;
        t.char_support[i].pos_y = points[i].second;
    }
    return t;
}

// ---- frame start: samples ----

const std::vector<std::pair<double, double>> kSamples = {{0, 0}, {7, 12}, {63, 63}, {32, 4}};

TEST(SamplePlot, SqmatchFrameZeroPlotsAtOneFifthInWhite) {
    Graphics g = fresh();
    show_frame_start<SingleScale>(g, frame_with<SingleScale>(kSamples, 64, 40), 0);  // dim 64
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 359), (std::set<Pixel>{{0, 0}, {2, 1}, {12, 12}, {0, 6}}));
    EXPECT_EQ(getpixel(g, 2, 1), 15);
}

TEST(SamplePlot, SqmatchFrameTwentySixIsColumnOneOfTheSecondRow) {
    Graphics g = fresh();
    show_frame_start<SingleScale>(g, frame_with<SingleScale>(kSamples, 40, 64), 26);
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 359),
              (std::set<Pixel>{{24, 96}, {26, 97}, {36, 108}, {24, 102}}));
}

TEST(SamplePlot, AxmatchFrameTwentySixScalesEachAxisAndDrawsInMagenta) {
    Graphics g = fresh();
    // S0 = image_width = 64 (rows), S1 = image_height = 32 (columns).
    show_frame_start<PerAxis>(g, frame_with(kSamples, 64, 32), 26);
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 79), (std::set<Pixel>{{24, 0}, {26, 1}, {36, 12}, {24, 6}}));
    EXPECT_EQ(getpixel(g, 26, 1), 13);
}

TEST(SamplePlot, PositionsAreTruncatedTowardZeroAfterAddingTheColumnEdge) {
    Graphics g = fresh();
    // q = -3 gives 24 - 0.6 = 23.4 -> 23 in column 1, and -0.6 -> 0 in column 0.
    show_frame_start<PerAxis>(g, frame_with({{4, -3}}, 64, 64), 1);
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 79), (std::set<Pixel>{{23, 0}}));
    show_frame_start<PerAxis>(g, frame_with({{4, -3}}, 64, 64), 0);
    EXPECT_EQ(getpixel(g, 0, 0), 13);
}

TEST(SamplePlot, UsesTheUnroundedProductOfSampleAndScale) {
    // 0.7f * 50 = 34.9999994 in double, which as a float would be 35.0:
    // trunc(34.9999994 / 5) = 6, not 7.
    Graphics g = fresh();
    FrameSamples f;
    f.image_width = f.image_height = f.image_dim = 50;
    f.input_data = {0.7f, 0.7f};
    show_frame_start<SingleScale>(g, f, 1);
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 359), (std::set<Pixel>{{24 + 6, 6}}));
}

TEST(SamplePlot, ColumnsBelowTheScreenDrawNothing) {
    for (int32_t n : {125, 130, 1000, std::numeric_limits<int32_t>::max()}) {
        Graphics g = fresh();
        show_frame_start<SingleScale>(g, frame_with(kSamples, 64, 64), n);
        EXPECT_TRUE(set_pixels(g, 0, 0, 639, 449).empty()) << n;
        const int16_t best[] = {0, 1, 2};
        show_candidates<SingleScale>(g, best, n);  // outlines in the strip only
        EXPECT_TRUE(set_pixels(g, 0, 0, 639, 359).empty()) << n;
    }
}

// ---- frame start: template area and progress bar ----

void expect_progress_background(const Graphics& g) {
    const uint8_t P[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    for (int y = 450; y <= 479; ++y) {
        for (int x = 0; x <= 100; ++x) {
            const bool on = ((P[y % 8] >> (7 - x % 8)) & 1) != 0;
            ASSERT_EQ(getpixel(g, x, y), on ? 4 : 0) << x << "," << y;
        }
    }
}

template <class Variant>
void expect_frame_start_clears_from(int top) {
    Graphics g = fresh();
    setfillstyle(g, 1, 1);
    bar(g, 0, 0, 639, 479);
    show_frame_start<Variant>(g, frame_with({}, 64, 64), 3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (y >= 450 && x <= 100) continue;  // the progress bar
            ASSERT_EQ(getpixel(g, x, y), y < top ? 1 : 0) << x << "," << y;
        }
    }
    expect_progress_background(g);
    EXPECT_EQ(g.fill_pattern, 1);  // solid light red for the segments
    EXPECT_EQ(g.fill_colour, 12);
    EXPECT_EQ(g.view.top, 0);
    EXPECT_EQ(g.view.bottom, 479);
}

TEST(FrameStart, SqmatchClearsRowsFrom360AndDrawsTheEmptyProgressBar) {
    expect_frame_start_clears_from<SingleScale>(360);
}

TEST(FrameStart, AxmatchClearsRowsFrom80AndDrawsTheEmptyProgressBar) {
    expect_frame_start_clears_from<PerAxis>(80);
}

// ---- progress bar ----

TEST(ProgressBar, SixtyTwoTemplatesAdvanceByOneOrTwoPixelsToX100) {
    Graphics g = fresh();
    show_frame_start<SingleScale>(g, frame_with({}, 64, 64), 0);
    int filled_to = -1, ones = 0, twos = 0;
    for (int c = 0; c < 62; ++c) {
        show_template_segment(g, c, 62);
        int right = -1;
        while (right < 100 && getpixel(g, right + 1, 450) == 12 &&
               getpixel(g, right + 1, 479) == 12) {
            ++right;
        }
        const int expected_right = static_cast<int>(100.0 * (c + 1) / 62);
        ASSERT_EQ(right, expected_right) << "template " << c;
        const int step = c == 0 ? right - static_cast<int>(100.0 * c / 62) : right - filled_to;
        ASSERT_TRUE(step == 1 || step == 2) << "template " << c << " step " << step;
        (step == 1 ? ones : twos)++;
        filled_to = right;
    }
    EXPECT_EQ(ones, 24);
    EXPECT_EQ(twos, 38);
    for (int y = 450; y <= 479; ++y) {
        for (int x = 0; x <= 100; ++x) ASSERT_EQ(getpixel(g, x, y), 12) << x << "," << y;
        EXPECT_EQ(getpixel(g, 101, y), 0);
    }
    EXPECT_EQ(getpixel(g, 50, 449), 0);
}

TEST(ProgressBar, SegmentEndsAreTruncatedQuotientsTimesAHundred) {
    struct Case {
        int c, N, from, to;
    };
    for (auto [c, N, from, to] : {Case{0, 3, 0, 33}, Case{1, 3, 33, 66}, Case{2, 3, 66, 100},
                                  Case{0, 62, 0, 1}, Case{61, 62, 98, 100}, Case{6, 10, 60, 70},
                                  // 29 / 50 * 100 = 57.99999999999999: divided first, then scaled
                                  Case{28, 50, 56, 57}, Case{29, 50, 57, 60}}) {
        Graphics g = fresh();
        setfillstyle(g, 1, 12);
        show_template_segment(g, c, N);
        EXPECT_EQ(set_pixels(g, 0, 450, 639, 450).size(), static_cast<size_t>(to - from + 1));
        EXPECT_EQ(getpixel(g, from, 450), 12) << c << "/" << N;
        EXPECT_EQ(getpixel(g, to, 479), 12) << c << "/" << N;
        EXPECT_EQ(getpixel(g, from - 1, 450), 0) << c << "/" << N;
        EXPECT_EQ(getpixel(g, to + 1, 450), 0) << c << "/" << N;
    }
}

// ---- template cells ----

const TemplateFit kCorners =
    template_with({{0, 0}, {299, 299}, {150, 75}, {-1, -1}, {300, 300}, {0, -13}});

// Where kCorners lands in a cell with top-left (L, T).
std::set<Pixel> corners_at(int L, int T) {
    // Offsets truncate toward zero: -1 -> trunc(-0.08) = 0, -13 -> trunc(-1.04) = -1.
    return {{L, T}, {L + 23, T + 23}, {L + 6, T + 12}, {L + 24, T + 24}, {L - 1, T}};
}

TEST(TemplatePlot, SqmatchDrawsPassedAndFailedTemplatesInTheSameStrip) {
    Graphics g = fresh();
    show_template<SingleScale>(g, kCorners, 27, true);  // cell (48, 384)
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 479), corners_at(48, 384));
    EXPECT_EQ(getpixel(g, 48, 384), 14);
    Graphics h = fresh();
    show_template<SingleScale>(h, kCorners, 27, false);
    EXPECT_EQ(set_pixels(h, 0, 0, 639, 479), corners_at(48, 384));
    EXPECT_EQ(getpixel(h, 48, 384), 7);
}

TEST(TemplatePlot, AxmatchDrawsFailedTemplatesInTheUpperRows) {
    Graphics g = fresh();
    show_template<PerAxis>(g, kCorners, 27, false);  // cell (48, 80 + 24)
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 479), corners_at(48, 104));
    EXPECT_EQ(getpixel(g, 71, 127), 7);
    Graphics h = fresh();
    show_template<PerAxis>(h, kCorners, 27, true);  // cell (48, 380 + 24)
    EXPECT_EQ(set_pixels(h, 0, 0, 639, 479), corners_at(48, 404));
    EXPECT_EQ(getpixel(h, 71, 427), 14);
}

TEST(TemplatePlot, CellsFollowTheTemplateIndex) {
    struct Case {
        int c;
        int L, T;
    };
    for (auto [c, L, T] :
         {Case{0, 0, 360}, Case{24, 576, 360}, Case{25, 0, 384}, Case{61, 264, 408}}) {
        Graphics g = fresh();
        show_template<SingleScale>(g, template_with({{0, 0}}), c, true);
        EXPECT_EQ(set_pixels(g, 0, 0, 639, 479), (std::set<Pixel>{{L, T}})) << c;
    }
}

TEST(TemplatePlot, ANegativeOrZeroPointCountDrawsNothing) {
    for (int16_t count : {int16_t{-1}, int16_t{0}}) {
        TemplateFit t = kCorners;
        t.char_pixel_no = count;
        Graphics g = fresh();
        show_template<PerAxis>(g, t, 3, false);
        show_template<SingleScale>(g, t, 3, true);
        EXPECT_TRUE(set_pixels(g, 0, 0, 639, 479).empty()) << count;
    }
}

// ---- candidates ----

// The strip with three templates' points drawn, as the template loop leaves it.
template <class Variant>
Graphics strip_with(const std::vector<int>& passed, const std::vector<int>& failed) {
    Graphics g = fresh();
    show_frame_start<Variant>(g, frame_with({}, 64, 64), 0);
    const TemplateFit glyph = template_with({{30, 30}, {150, 150}, {270, 40}, {100, 280}});
    for (int c : passed) show_template<Variant>(g, glyph, c, true);
    for (int c : failed) show_template<Variant>(g, glyph, c, false);
    return g;
}

// The block with top-left (x, y) of `g` equals that of `h` at (hx, hy) for `rows` rows.
void expect_same_block(const Graphics& g, int x, int y, const Graphics& h, int hx, int hy,
                       int rows) {
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < 25; ++i) {
            ASSERT_EQ(getpixel(g, x + i, y + j), getpixel(h, hx + i, hy + j))
                << "block pixel (" << i << ", " << j << ") at (" << x + i << ", " << y + j << ")";
        }
    }
}

TEST(Candidates, SqmatchOutlinesByPlaceAndCopiesTheCellsUnderTheSamples) {
    const std::vector<int> chosen = {2, 33, 61};  // cells (48,360) (192,384) (264,408)
    Graphics g = strip_with<SingleScale>(chosen, {});
    const std::vector<int16_t> best_first(chosen.begin(), chosen.end());
    show_candidates<SingleScale>(g, best_first, 0);

    // Outlines: solid, every second pixel, every fourth, all light red.
    EXPECT_EQ(getpixel(g, 48, 360), 12);
    EXPECT_EQ(getpixel(g, 49, 360), 12);
    EXPECT_EQ(getpixel(g, 192, 384), 0);  // 0x5555 starts with a gap
    EXPECT_EQ(getpixel(g, 193, 384), 12);
    EXPECT_EQ(getpixel(g, 264, 408), 0);  // 0x1111: pixels 3, 7, 11, ...
    EXPECT_EQ(getpixel(g, 267, 408), 12);
    EXPECT_EQ(getpixel(g, 268, 408), 0);

    // Blocks at (0, 24), (0, 48), (0, 72); the first two lose their last row
    // to the block below them.
    expect_same_block(g, 0, 24, g, 48, 360, 24);
    expect_same_block(g, 0, 48, g, 192, 384, 24);
    expect_same_block(g, 0, 72, g, 264, 408, 25);
    EXPECT_EQ(getpixel(g, 0, 47), 12);  // solid left side of the best
    EXPECT_EQ(getpixel(g, 0, 48), 0);   // replaced by the dotted top row of the second
    EXPECT_EQ(getpixel(g, 1, 48), 12);
    EXPECT_EQ(getpixel(g, 0, 96), 0);  // bottom row of the third: 0x1111 from its start
    EXPECT_EQ(getpixel(g, 3, 96), 12);
    EXPECT_EQ(g.colour, 12);
    EXPECT_EQ(g.line_pattern, 0x1111);
}

TEST(Candidates, SqmatchFrameTwentySixCopiesIntoColumnOneOfRowTwo) {
    Graphics g = strip_with<SingleScale>({2, 33, 61}, {});
    const int16_t best_first[] = {2, 33, 61};
    show_candidates<SingleScale>(g, best_first, 26);
    expect_same_block(g, 24, 120, g, 48, 360, 24);
    expect_same_block(g, 24, 144, g, 192, 384, 24);
    expect_same_block(g, 24, 168, g, 264, 408, 25);
    EXPECT_TRUE(set_pixels(g, 0, 0, 23, 359).empty());
}

TEST(Candidates, AxmatchOutlinesInTheLowerRowsInRedThenCyan) {
    // Template 2 failed: its points are in the upper rows, its outline in the lower.
    Graphics g = strip_with<PerAxis>({33}, {2});
    const int16_t best_first[] = {2, 33};
    show_candidates<PerAxis>(g, best_first, 26);
    EXPECT_EQ(getpixel(g, 48, 380), 12);  // solid outline of the best: cell (48, 380)
    EXPECT_EQ(getpixel(g, 72, 404), 12);
    EXPECT_EQ(getpixel(g, 192, 404), 11);  // the second best: cell (192, 404)
    EXPECT_EQ(getpixel(g, 193, 404), 11);
    expect_same_block(g, 24, 24, g, 48, 380, 24);
    expect_same_block(g, 24, 48, g, 192, 404, 25);
    // The failed best shows an empty outline: none of its points lie in the lower rows.
    EXPECT_EQ(set_pixels(g, 25, 25, 47, 47).size(), 0u);
    EXPECT_EQ(set_pixels(g, 48, 80, 72, 104).size(), 4u);  // its points, grey
    EXPECT_EQ(getpixel(g, 24, 48), 11);  // the second block's top row replaces the first's bottom
    EXPECT_EQ(g.line_pattern, 0xFFFF);   // axmatch keeps the default line
}

TEST(Candidates, AxmatchFrameZeroOfAPageCopiesIntoColumnZero) {
    Graphics g = strip_with<PerAxis>({0, 5}, {});
    const int16_t best_first[] = {5, 0};
    show_candidates<PerAxis>(g, best_first, 25);
    expect_same_block(g, 0, 24, g, 120, 380, 24);
    expect_same_block(g, 0, 48, g, 0, 380, 25);
}

// ---- separator and pages ----

TEST(Separator, IsALightGreenLineAcrossRow72) {
    Graphics g = fresh();
    show_separator(g);
    std::set<Pixel> expected;
    for (int x = 0; x < 640; ++x) expected.insert({x, 72});
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 479), expected);
    EXPECT_EQ(getpixel(g, 639, 72), 10);
}

TEST(Separator, PageClearLeavesOnlyTheSeparator) {
    Graphics g = strip_with<PerAxis>({0, 1}, {5});
    const int16_t best_first[] = {1, 0};
    show_candidates<PerAxis>(g, best_first, 24);
    show_page_clear(g);
    std::set<Pixel> expected;
    for (int x = 0; x < 640; ++x) expected.insert({x, 72});
    EXPECT_EQ(set_pixels(g, 0, 0, 639, 479), expected);
    EXPECT_EQ(getpixel(g, 320, 72), 10);
}

}  // namespace
}  // namespace match
