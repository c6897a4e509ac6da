// The shuffle's pseudo-random generator: the C standard's example generator,
// our own so that every platform draws the same numbers. One state per run;
// jump() moves a copy ahead by n draws without drawing them, so fits that
// start from known draw counts can run side by side.
#pragma once

#include <cstdint>

namespace match {

struct Lcg {
    static constexpr uint32_t kMultiplier = 1103515245u;
    static constexpr uint32_t kIncrement = 12345u;

    uint32_t state = 1;

    // A draw from 0 to 32767.
    int draw() {
        state = state * kMultiplier + kIncrement;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }

    // The state after n further draws, in O(log n) steps: the step is the
    // affine map s -> a s + c, composed with itself by squaring.
    void jump(uint64_t n) {
        uint32_t mul = 1, add = 0;                 // accumulated map
        uint32_t a = kMultiplier, c = kIncrement;  // the map of 2^k steps
        while (n != 0) {
            if ((n & 1u) != 0) {
                mul = mul * a;
                add = add * a + c;
            }
            c = c * a + c;
            a = a * a;
            n >>= 1;
        }
        state = state * mul + add;
    }
};

}  // namespace match
