/*
 * Pins the generator's output to a known sequence and its range to 0..32767, then checks that
 * jump(n) leaves the state that n calls of draw would.
 */
#include "state/lcg.h"

#include <gtest/gtest.h>

namespace match {
namespace {

TEST(Lcg, DrawsTheStandardExampleSequence) {
    // The first draws of the C standard's example generator seeded with 1.
    Lcg rng{1};
    EXPECT_EQ(rng.draw(), 16838);
    EXPECT_EQ(rng.draw(), 5758);
    EXPECT_EQ(rng.draw(), 10113);
    EXPECT_EQ(rng.draw(), 17515);
}

TEST(Lcg, DrawsStayWithin15Bits) {
    Lcg rng{0xFFFFFFFFu};
    for (int i = 0; i < 10000; ++i) {
        const int v = rng.draw();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(Lcg, JumpEqualsThatManyDraws) {
    for (const uint32_t seed : {0u, 1u, 99u, 0xDEADBEEFu}) {
        // 0 must leave the state alone; 65537 is 2^16 + 1, so a jump that works through the bits
        // of n needs both its lowest and its seventeenth.
        for (const uint64_t n : {0ull, 1ull, 2ull, 3ull, 50ull, 1234ull, 65537ull}) {
            Lcg stepped{seed};
            for (uint64_t i = 0; i < n; ++i) stepped.draw();
            Lcg jumped{seed};
            jumped.jump(n);
            EXPECT_EQ(jumped.state, stepped.state) << "seed " << seed << " n " << n;
        }
    }
}

}  // namespace
}  // namespace match
