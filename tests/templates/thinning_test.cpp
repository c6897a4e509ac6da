// Thinning keeps a shape's topology (components and holes), stays inside
// the shape, is one pixel wide and leaves a skeleton unchanged; strokes
// become paths whose inner pixels have exactly two neighbours.
#include "templates/thinning.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"

namespace match {
namespace {

using test::fill;
using test::holes;
using test::ink_components;
using test::ring;

struct Shape {
    std::string name;
    std::function<Bitmap()> draw;
};

// StrokesBecomePathsWithTwoNeighboursInside picks shapes by their position in this list, so a new
// shape belongs at the end.
std::vector<Shape> shapes() {
    return {
        {"bar",
         [] {
             Bitmap b(12, 70);
             return fill(b, 2, 4, 7, 60);
         }},
        {"tall bar",
         [] {
             Bitmap b(70, 12);
             return fill(b, 4, 3, 60, 6);
         }},
        {"ring",
         [] {
             Bitmap b(50, 50);
             return ring(b, 24.5, 24.5, 10, 18);
         }},
        {"plus",
         [] {
             Bitmap b(60, 60);
             fill(b, 26, 4, 8, 52);
             return fill(b, 4, 26, 52, 8);
         }},
        {"L",
         [] {
             Bitmap b(60, 50);
             fill(b, 4, 4, 50, 9);
             return fill(b, 45, 4, 9, 40);
         }},
        {"disc",
         [] {
             Bitmap b(40, 40);
             return ring(b, 19.5, 19.5, 0, 12);
         }},
        {"eight",
         [] {
             Bitmap b(80, 46);
             // The centres are 30 rows apart and the outer radii add up to 33, so the rings
             // overlap and form one piece with two holes.
             ring(b, 22, 22.5, 9, 16);
             return ring(b, 52, 22.5, 9, 17);
         }},
        {"two pieces",
         [] {
             Bitmap b(40, 60);
             fill(b, 3, 3, 6, 6);
             return fill(b, 12, 20, 20, 7);
         }},
    };
}

// A 2 x 2 block of ink is the sign of a line more than one pixel wide; the loops stop one short of
// the last row and column to stay inside the bitmap.
bool has_full_square(const Bitmap& b) {
    for (int32_t r = 0; r + 1 < b.rows; ++r)
        for (int32_t c = 0; c + 1 < b.cols; ++c)
            if (b.at(r, c) && b.at(r + 1, c) && b.at(r, c + 1) && b.at(r + 1, c + 1)) return true;
    return false;
}

TEST(Thinning, KeepsTopologyStaysInsideAndIsOnePixelWide) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        const Bitmap shape = s.draw();
        const Bitmap skel = thin(shape);
        // Both counts are needed: a ring cut open is still one component but loses its hole, while
        // a piece thinned away changes the components and not the holes.
        EXPECT_EQ(ink_components(skel), ink_components(shape));
        EXPECT_EQ(holes(skel), holes(shape));
        EXPECT_FALSE(has_full_square(skel));
        for (size_t i = 0; i < skel.ink.size(); ++i)
            EXPECT_TRUE(!skel.ink[i] || shape.ink[i]) << "outside the shape at " << i;
        // A skeleton has to be a fixed point, so that thinning it again removes nothing more.
        EXPECT_EQ(thin(skel).ink, skel.ink);
    }
}

TEST(Thinning, StrokesBecomePathsWithTwoNeighboursInside) {
    struct Case {
        std::string name;
        std::function<Bitmap()> draw;
        int line_ends;
    };
    // The plus and the eight are left out because their strokes meet, and a pixel at such a
    // meeting has more than two neighbours.
    const std::vector<Case> cases = {
        {"bar", shapes()[0].draw, 2},
        {"tall bar", shapes()[1].draw, 2},
        {"ring", shapes()[2].draw, 0},
        {"L", shapes()[4].draw, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap skel = thin(c.draw());
        int ends = 0;
        for (int32_t r = 0; r < skel.rows; ++r)
            for (int32_t col = 0; col < skel.cols; ++col) {
                if (!skel.at(r, col)) continue;
                const int n = neighbour_count(skel, r, col);
                // An open stroke has two pixels with a single neighbour and a closed ring has
                // none. An isolated pixel, with no neighbours, fails the check below.
                ends += n == 1;
                EXPECT_TRUE(n == 1 || n == 2) << "pixel (" << r << ", " << col << ") has " << n;
            }
        EXPECT_EQ(ends, c.line_ends);
    }
}

TEST(Thinning, ABarThinsToItsMiddleAlmostEndToEnd) {
    Bitmap b(12, 70);
    fill(b, 2, 4, 7, 60);  // rows 2..8, middle row 5
    const Bitmap skel = thin(b);
    // The bar is 7 thick and 60 long; thinning may shorten it by up to its thickness, both ends
    // taken together.
    EXPECT_GE(ink_box(skel).cols(), 60 - 7);
    // One thickness is skipped at each end, so columns 11 to 56 of the bar's 4 to 63 are checked.
    for (int32_t c = 4 + 7; c < 4 + 60 - 7; ++c) {  // away from the ends
        int count = 0;
        for (int32_t r = 0; r < skel.rows; ++r) {
            if (!skel.at(r, c)) continue;
            ++count;
            EXPECT_NEAR(r, 5, 1) << "column " << c;
        }
        // Exactly one pixel in the column rules out both a gap in the line and a doubled stretch.
        EXPECT_EQ(count, 1) << "column " << c;
    }
}

}  // namespace
}  // namespace match
