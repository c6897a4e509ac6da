// The components of a bitmap's ink: 8-connected (corners touch), numbered
// in the raster order of their first pixels, each pixel's label its
// component's. Random bitmaps of every density are checked against a
// plain flood fill over the pixels.
#include "image/connected_components.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace match {
namespace {

// Every pixel's component by a flood fill in raster order.
std::vector<int32_t> flood_labels(const Bitmap& b, std::vector<Component>& components) {
    std::vector<int32_t> label(b.ink.size(), -1);
    for (int32_t r = 0; r < b.rows; ++r)
        for (int32_t c = 0; c < b.cols; ++c) {
            if (!b.at(r, c) || label[size_t(r) * size_t(b.cols) + size_t(c)] >= 0) continue;
            const auto id = int32_t(components.size());
            Component comp{Box{r, c, r, c}, 0};
            std::vector<std::pair<int32_t, int32_t>> stack{{r, c}};
            label[size_t(r) * size_t(b.cols) + size_t(c)] = id;
            while (!stack.empty()) {
                const auto [pr, pc] = stack.back();
                stack.pop_back();
                ++comp.area;
                comp.box = box_union(comp.box, Box{pr, pc, pr, pc});
                for (int32_t dr = -1; dr <= 1; ++dr)
                    for (int32_t dc = -1; dc <= 1; ++dc) {
                        if (!b.ink_at(pr + dr, pc + dc)) continue;
                        int32_t& l = label[size_t(pr + dr) * size_t(b.cols) + size_t(pc + dc)];
                        if (l >= 0) continue;
                        l = id;
                        stack.emplace_back(pr + dr, pc + dc);
                    }
            }
            components.push_back(comp);
        }
    return label;
}

TEST(ConnectedComponents, AreTheFloodFillsComponentsOnRandomInkOfEveryDensity) {
    std::mt19937 random(7);
    struct Size {
        int32_t rows, cols;
    };
    for (const Size z :
         {Size{0, 0}, Size{1, 1}, Size{1, 40}, Size{40, 1}, Size{37, 53}, Size{120, 90}})
        for (const double density : {0.0, 0.05, 0.3, 0.5, 0.62, 0.9, 1.0}) {
            Bitmap b(z.rows, z.cols);
            std::bernoulli_distribution ink(density);
            for (uint8_t& p : b.ink) p = ink(random) ? 1 : 0;
            std::vector<Component> expected;
            const std::vector<int32_t> labels = flood_labels(b, expected);
            const ComponentMap map = connected_components(b);
            ASSERT_EQ(map.components.size(), expected.size()) << z.rows << "x" << z.cols;
            for (size_t i = 0; i < expected.size(); ++i) {
                const Box &got = map.components[i].box, &want = expected[i].box;
                EXPECT_EQ(map.components[i].area, expected[i].area) << i;
                EXPECT_TRUE(got.top == want.top && got.left == want.left &&
                            got.bottom == want.bottom && got.right == want.right)
                    << i;
            }
            for (int32_t r = 0; r < b.rows; ++r)
                for (int32_t c = 0; c < b.cols; ++c)
                    ASSERT_EQ(map.label_at(r, c), labels[size_t(r) * size_t(b.cols) + size_t(c)])
                        << r << "," << c << " at density " << density;
        }
}

TEST(ConnectedComponents, CornersTouchAndTheFirstPixelNumbersTheComponent) {
    // A V whose arms meet below, beside a dot further left on the second row:
    // the V's first pixel comes first, so the V is component 0.
    const char* const rows[] = {
        "....#...#",
        ".#...#.#.",
        "......#..",
    };
    Bitmap b(3, 9);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 9; ++c) b.set(r, c, rows[r][c] == '#');
    const ComponentMap map = connected_components(b);
    ASSERT_EQ(map.components.size(), 2u);
    EXPECT_EQ(map.components[0].area, 5);
    EXPECT_EQ(map.label_at(0, 8), 0);
    EXPECT_EQ(map.label_at(2, 6), 0);
    EXPECT_EQ(map.label_at(1, 1), 1);
    EXPECT_EQ(map.label_at(1, 6), -1);
}

}  // namespace
}  // namespace match
