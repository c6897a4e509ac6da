// Skeleton paths and the support points placed along them: evenly spread
// at about the spacing, always at line ends and junctions, never closer
// than half a spacing, at most kMaxSupport, and spurs shorter than the
// pruning length removed while real branches stay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/raster_fixtures.h"
#include "state/capacities.h"
#include "templates/skeleton_paths.h"
#include "templates/support_points.h"
#include "templates/thinning.h"

namespace match {
namespace {

using test::fill;

double dist(const GridPoint& a, const GridPoint& b) {
    return std::hypot(double(a.row - b.row), double(a.column - b.column));
}

bool has_point(const std::vector<GridPoint>& pts, int32_t r, int32_t c) {
    for (const GridPoint& p : pts)
        if (p.row == r && p.column == c) return true;
    return false;
}

// With fewer than two points the starting value 1e9 comes back, so a lower bound on the distance
// holds for a single point; the tests check the number of points separately.
double closest_pair(const std::vector<GridPoint>& pts) {
    double best = 1e9;
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size(); ++j) best = std::min(best, dist(pts[i], pts[j]));
    return best;
}

// A one-pixel line from (5, 5) along the given step, n pixels long.
Bitmap line(int32_t n, int32_t dr, int32_t dc) {
    // The last pixel lies at most at n + 4 and the side is n + 10, so five blank pixels remain
    // beyond it: 121 pixels end at 125 on a side of 131.
    Bitmap b(10 + n, 10 + n);
    for (int32_t i = 0; i < n; ++i) b.set(5 + i * dr, 5 + i * dc);
    return b;
}

TEST(SupportPoints, LinesGetEvenlySpreadPointsAndBothEnds) {
    struct Case {
        int32_t length, dr, dc;
        double spacing;
    };
    for (const Case& c : {Case{121, 0, 1, 12.0}, Case{121, 1, 0, 10.0}, Case{60, 1, 1, 12.0},
                          Case{13, 0, 1, 12.0}, Case{200, 0, 1, 13.8}}) {
        SCOPED_TRACE(std::to_string(c.length) + " at " + std::to_string(c.spacing));
        const Bitmap b = line(c.length, c.dr, c.dc);
        const auto pts = place_support_points(skeleton_layout(b), c.spacing);
        // A diagonal step between pixel centres is sqrt(2) long, so lines are measured by length
        // and not by pixels: 60 diagonal pixels span 59 x 1.414 = 83.4, which at 12 apart makes 7
        // gaps and 8 points.
        const double step = c.dr != 0 && c.dc != 0 ? std::sqrt(2.0) : 1.0;
        const double length = (c.length - 1) * step;
        // The line is cut into the nearest whole number of gaps, at least one, and has one point
        // more than gaps. 200 pixels at 13.8 give 199 / 13.8 = 14.4, so 14 gaps and 15 points.
        EXPECT_EQ(pts.size(), size_t(std::max(1L, std::lround(length / c.spacing)) + 1));
        EXPECT_TRUE(has_point(pts, 5, 5));
        EXPECT_TRUE(has_point(pts, 5 + (c.length - 1) * c.dr, 5 + (c.length - 1) * c.dc));
        for (const GridPoint& p : pts) EXPECT_TRUE(b.at(p.row, p.column));
        // Once a line is at least one spacing long, rounding shrinks a gap to three quarters of
        // the spacing at worst: 1.5 spacings become two gaps of 0.75.
        EXPECT_GE(closest_pair(pts), c.spacing * 0.75);
    }
}

TEST(SupportPoints, AStrokeShorterThanHalfASpacingGetsOnePoint) {
    // Six pixels span a length of 5, less than half of 12, so points at both ends would be too
    // close together; the first end is the one kept.
    const auto pts = place_support_points(skeleton_layout(line(6, 0, 1)), 12.0);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0].row, 5);
    EXPECT_EQ(pts[0].column, 5);
}

TEST(SupportPoints, ALoopGetsPointsAllRoundAndALonePixelOne) {
    Bitmap ring_shape(60, 60);
    test::ring(ring_shape, 29.5, 29.5, 16, 22);
    const Bitmap loop = thin(ring_shape);
    const auto paths = skeleton_paths(loop);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0].closed);
    // The arc length ends at the last pixel; the added 1 stands for the step that closes the loop
    // back to the first.
    const double circumference = arc_lengths(paths[0]).back() + 1.0;
    const auto pts = place_support_points(skeleton_layout(loop), 12.0);
    // A loop has as many points as gaps, so the extra point of an open line is not added here.
    EXPECT_EQ(pts.size(), size_t(std::lround(circumference / 12.0)));
    EXPECT_GE(closest_pair(pts), 6.0);

    Bitmap dot(5, 5);
    dot.set(2, 3);
    const auto one = place_support_points(skeleton_layout(dot), 12.0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].row, 2);
    EXPECT_EQ(one[0].column, 3);
}

TEST(SupportPoints, JunctionsAreKeptAndBranchesWalkedOnce) {
    Bitmap drawn(70, 90);  // a T: bar on row 10 from column 5 to 84, stem at column 45
    for (int32_t c = 5; c <= 84; ++c) drawn.set(10, c);
    for (int32_t r = 11; r <= 60; ++r) drawn.set(r, 45);
    const Bitmap t = thin(drawn);
    // The junction is looked up in the thinned bitmap instead of being taken as (10, 45), because
    // thinning may change the pixels where stem and bar meet.
    std::vector<GridPoint> junctions;
    for (int32_t r = 0; r < t.rows; ++r)
        for (int32_t c = 0; c < t.cols; ++c)
            if (t.at(r, c) && neighbour_count(t, r, c) == 3) junctions.push_back({r, c});
    ASSERT_EQ(junctions.size(), 1u);
    const auto paths = skeleton_paths(t);
    EXPECT_EQ(paths.size(), 3u);
    size_t pixels = 0;
    for (const auto& p : paths) pixels += p.pixels.size();
    // The sum counts the junction three times and the other pixels once, hence two more than the
    // ink. A branch walked twice would raise it, a lost one lower it.
    EXPECT_EQ(pixels, size_t(ink_count(t)) + 2);  // the junction starts all three
    const auto pts = place_support_points(skeleton_layout(t), 12.0);
    EXPECT_TRUE(has_point(pts, junctions[0].row, junctions[0].column));
    EXPECT_TRUE(has_point(pts, 10, 5));
    EXPECT_TRUE(has_point(pts, 10, 84));
    EXPECT_TRUE(has_point(pts, 60, 45));
}

TEST(SupportPoints, ALongSkeletonIsKeptWithinTheLimit) {
    Bitmap snake(300, 300);  // rows 2, 18, 34, ... joined at alternate ends
    for (int32_t r = 2; r < 298; r += 16) {
        for (int32_t c = 2; c < 298; ++c) snake.set(r, c);
        // Row 2 is joined to the next at the right end, row 18 at the left, and so on. The 19 rows
        // and 18 links hold 5894 pixels, about 490 points at a spacing of 12, which is what forces
        // the wider spacing expected below.
        const int32_t side = (r / 16) % 2 == 0 ? 297 : 2;
        if (r + 16 < 298)
            for (int32_t k = 1; k < 16; ++k) snake.set(r + k, side);
    }
    const SupportPlacement p = place_within_limit(skeleton_layout(snake), 12.0);
    EXPECT_LE(p.points.size(), size_t(kMaxSupport));
    // The lower bound keeps the spacing from being widened much further than the limit requires.
    EXPECT_GT(p.points.size(), size_t(kMaxSupport) * 9 / 10);
    EXPECT_GT(p.spacing, 12.0);
}

TEST(SupportPoints, CloseResultsNeedAPairWithinReach) {
    // 12 and 16 are the sides of a right triangle with hypotenuse 20, so this pins the reach as
    // inclusive; 12 and 17 give about 20.8.
    EXPECT_TRUE(has_close_pair({{0, 0}, {12, 16}}, 20.0));  // exactly 20 apart
    EXPECT_FALSE(has_close_pair({{0, 0}, {12, 17}}, 20.0));
    EXPECT_FALSE(has_close_pair({{5, 5}}, 20.0));
}

TEST(SkeletonPaths, ShortSpursArePrunedLongBranchesStay) {
    Bitmap b(60, 100);
    for (int32_t c = 5; c <= 94; ++c) b.set(30, c);   // main line
    for (int32_t r = 25; r <= 29; ++r) b.set(r, 40);  // spur of 5 above
    for (int32_t r = 31; r <= 55; ++r) b.set(r, 70);  // branch of 25 below
    // The limit of 10 lies well between the spur of 5 and the other arms, the shortest of which is
    // the 24 columns from the branch at 70 to the line's end at 94.
    const Bitmap pruned = prune_spurs(b, 10.0);
    EXPECT_FALSE(pruned.at(25, 40));
    // The spur's foot is checked as well as its tip, so a stub left on the main line fails.
    EXPECT_FALSE(pruned.at(29, 40));
    EXPECT_TRUE(pruned.at(55, 70));
    EXPECT_TRUE(pruned.at(30, 5));
    EXPECT_TRUE(pruned.at(30, 94));
    // A single component shows that removing the spur did not cut the main line where it was
    // attached.
    EXPECT_EQ(test::ink_components(pruned), 1);
}

}  // namespace
}  // namespace match
