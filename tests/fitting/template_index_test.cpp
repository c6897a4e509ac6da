/*
 * Checks the template index against plain searches over its positions. Points on one grid position
 * share a number, squares list the positions around a centre, and square pairs hold the same
 * members as bits in blocks of eight. Half-widths run from 0 to widest_half_width(), which must
 * cover what set_epoch asks for during a fit.
 */
#include "fitting/template_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/random_templates.h"
#include "fitting/fitting_schedule.h"

namespace match {
namespace {

// The larger of the two offsets decides whether a position is in a square: (3, -5) is 5 from (0,
// 0), so it needs half-width 5.
int chebyshev(GridPosition a, GridPosition b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

TEST(TemplateIndex, SquaresHoldExactlyThePositionsWithinTheHalfWidth) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        testing::Random r(seed);
        const TemplateRecord rec = testing::random_record(r, r.between(1, 300), r.between(1, 30));
        const TemplateIndex ix = build_template_index(rec);
        std::vector<GridPosition> centres = ix.positions;
        // An origin equal to the position count means that no point lies on (0, 0); its squares
        // then follow those of the real positions and need a centre here.
        if (ix.origin == ix.position_count()) centres.push_back({0, 0});
        for (int q = 0; q < static_cast<int>(centres.size()); ++q) {
            for (int n = 0; n <= widest_half_width(); ++n) {
                const auto square = ix.square(q, n);
                std::vector<int16_t> listed(square.begin(), square.end());
                std::vector<int16_t> within;
                for (int s = 0; s < ix.position_count(); ++s)
                    if (chebyshev(ix.positions[s], centres[q]) <= n)
                        within.push_back(static_cast<int16_t>(s));
                // Members must be listed nearest first, with ties in any order. This has to be
                // checked before the sort below destroys that order.
                for (size_t i = 1; i < listed.size(); ++i) {
                    EXPECT_LE(chebyshev(ix.positions[listed[i - 1]], centres[q]),
                              chebyshev(ix.positions[listed[i]], centres[q]));
                }
                // within was filled in rising order, so sorting makes the two lists comparable as
                // sets.
                std::sort(listed.begin(), listed.end());
                ASSERT_EQ(listed, within) << "seed " << seed << " centre " << q << " n " << n;
            }
        }
    }
}

// A square's pair names its blocks that hold members, with their bits, the
// spare block without bits for the rest; a square over more blocks is wide.
TEST(TemplateIndex, SquarePairsHoldTheBlocksOfTheirMembers) {
    // Counts how often each kind of square occurs, so the test can show at the end that both
    // branches ran.
    int wide = 0, narrow = 0;
    for (const uint32_t seed : {4u, 5u, 6u}) {
        testing::Random r(seed);
        const TemplateRecord rec = testing::random_record(r, r.between(20, 300), r.between(1, 30));
        const TemplateIndex ix = build_template_index(rec);
        const auto spare = static_cast<uint8_t>(ix.lane_blocks);
        for (int q = 0; q < static_cast<int>(ix.square_first.size()); ++q) {
            for (int n = 0; n <= widest_half_width(); ++n) {
                // The extra entry belongs to the spare block and stays 0, so the comparison below
                // also works for unused halves of a pair.
                std::vector<uint8_t> bits(static_cast<size_t>(ix.lane_blocks) + 1, 0);
                // Member 13, for example, is bit 13 % 8 = 5 of block 13 / 8 = 1.
                for (const int16_t m : ix.square(q, n))
                    bits[static_cast<size_t>(m / 8)] |= static_cast<uint8_t>(1u << (m % 8));
                std::vector<int> touched;
                for (int b = 0; b < ix.lane_blocks; ++b)
                    if (bits[static_cast<size_t>(b)] != 0) touched.push_back(b);
                // Pairs lie in rows of square_stride, one row for each centre, with the half-width
                // as column.
                const SquareBlockPair& pair =
                    ix.square_pairs[static_cast<size_t>(q) * ix.square_stride +
                                    static_cast<size_t>(n)];
                // A pair has room for two blocks; with three or more only the mark in block[0]
                // counts and the rest isn't checked.
                if (touched.size() > 2) {
                    EXPECT_EQ(pair.block[0], kWideSquare) << "seed " << seed << " q " << q;
                    ++wide;
                    continue;
                }
                ++narrow;
                for (size_t i = 0; i < 2; ++i) {
                    // touched is in rising order, so the lower block comes first and the spare
                    // fills what is left.
                    const int block = i < touched.size() ? touched[i] : spare;
                    EXPECT_EQ(pair.block[i], block) << "seed " << seed << " q " << q << " n " << n;
                    EXPECT_EQ(pair.bits[i], bits[static_cast<size_t>(block)])
                        << "seed " << seed << " q " << q << " n " << n;
                }
            }
        }
    }
    // Without these two checks the seeds could yield one kind only and leave the other untested.
    EXPECT_GT(wide, 0);
    EXPECT_GT(narrow, 0);
}

// An epoch with a wider square would ask for a half-width beyond those the tests above check.
TEST(TemplateIndex, WidestHalfWidthCoversEveryEpoch) {
    TemplateFit t;
    for (int16_t counter = 0; counter < kEpochs; ++counter) {
        set_epoch(t, counter);
        EXPECT_LE(t.effect_range >> 1, widest_half_width()) << counter;
    }
}

TEST(TemplateIndex, PositionsAreNumberedByTheirFirstPoint) {
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> points;
        std::vector<int16_t> position_of;
        int16_t origin;
    };
    // In the first case the second (5, 5) gets number 0 again and (0, 0) becomes number 2, which
    // is also the origin. The second case has one position and none on (0, 0), so origin equals
    // the count, 1.
    const Case cases[] = {
        {{{5, 5}, {1, 1}, {5, 5}, {0, 0}}, {0, 1, 0, 2}, 2},
        {{{3, 4}}, {0}, 1},
        {{{0, 0}, {0, 0}, {-1, 7}}, {0, 0, 1}, 0},
        {{{9, 2}, {2, 9}, {2, 9}, {9, 2}, {4, 4}}, {0, 1, 1, 0, 2}, 3},
    };
    for (const Case& k : cases) {
        TemplateRecord rec;
        rec.count = static_cast<int16_t>(k.points.size());
        rec.points = k.points;
        const TemplateIndex ix = build_template_index(rec);
        EXPECT_EQ(ix.position_of, k.position_of) << "first point " << k.points[0].first;
        EXPECT_EQ(ix.origin, k.origin) << "first point " << k.points[0].first;
        for (size_t p = 0; p < k.points.size(); ++p) {
            EXPECT_EQ(ix.positions[ix.position_of[p]].x, k.points[p].first);
            EXPECT_EQ(ix.positions[ix.position_of[p]].y, k.points[p].second);
        }
    }
}

// 301 is one more than the 300 points used at most elsewhere. points stays empty, so the count has
// to be judged before a point is read.
TEST(TemplateIndex, RecordsThatCannotBeFittedGiveNoIndex) {
    for (const int16_t count : {int16_t{-1}, int16_t{0}, int16_t{301}}) {
        TemplateRecord rec;
        rec.count = count;
        EXPECT_EQ(build_template_index(rec).position_count(), 0) << count;
    }
}

}  // namespace
}  // namespace match
