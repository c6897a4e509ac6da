#include "templates/thinning.h"

#include <array>
#include <vector>

namespace match {
namespace {

// Neighbours p2..p9 of Zhang and Suen: N, NE, E, SE, S, SW, W, NW.
constexpr std::array<int32_t, 8> kDr{-1, -1, 0, 1, 1, 1, 0, -1};
constexpr std::array<int32_t, 8> kDc{0, 1, 1, 1, 0, -1, -1, -1};

std::array<int, 8> ring(const Bitmap& b, int32_t r, int32_t c) {
    std::array<int, 8> p{};
    for (size_t k = 0; k < 8; ++k) p[k] = b.ink_at(r + kDr[k], c + kDc[k]) ? 1 : 0;
    return p;
}

// Yokoi's connectivity number for 8-connectivity; 1 marks a simple point.
int yokoi_8(const std::array<int, 8>& p) {
    // Yokoi's x1..x8 run E, NE, N, NW, W, SW, S, SE; take complements.
    const std::array<int, 8> x{1 - p[2], 1 - p[1], 1 - p[0], 1 - p[7],
                               1 - p[6], 1 - p[5], 1 - p[4], 1 - p[3]};
    int n = 0;
    for (size_t k = 0; k < 8; k += 2) n += x[k] - x[k] * x[(k + 1) % 8] * x[(k + 2) % 8];
    return n;
}

// One sub-iteration; first selects the conditions of the first (south-east
// boundary) or second (north-west boundary) pass. The candidates are chosen
// in parallel, as Zhang and Suen do, but removed one by one, each only if
// it is still a simple point: parallel removal alone wipes out 2 x 2
// squares and two-pixel diagonals. Returns the pixels removed.
size_t zhang_suen_pass(Bitmap& b, bool first) {
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (int32_t r = 0; r < b.rows; ++r) {
        for (int32_t c = 0; c < b.cols; ++c) {
            if (!b.at(r, c)) continue;
            const auto p = ring(b, r, c);
            int count = 0, transitions = 0;
            for (size_t k = 0; k < 8; ++k) {
                count += p[k];
                if (p[k] == 0 && p[(k + 1) % 8] == 1) ++transitions;
            }
            if (count < 2 || count > 6 || transitions != 1) continue;
            // p[0] N, p[2] E, p[4] S, p[6] W
            const bool ok = first ? (p[0] * p[2] * p[4] == 0 && p[2] * p[4] * p[6] == 0)
                                  : (p[0] * p[2] * p[6] == 0 && p[0] * p[4] * p[6] == 0);
            if (ok) candidates.emplace_back(r, c);
        }
    }
    size_t removed = 0;
    for (const auto& [r, c] : candidates) {
        if (yokoi_8(ring(b, r, c)) != 1) continue;
        b.set(r, c, false);
        ++removed;
    }
    return removed;
}

// Removes staircase corners one at a time in raster order; returns how many.
size_t remove_corners(Bitmap& b) {
    size_t removed = 0;
    for (int32_t r = 0; r < b.rows; ++r) {
        for (int32_t c = 0; c < b.cols; ++c) {
            if (!b.at(r, c) || neighbour_count(b, r, c) < 2) continue;
            if (yokoi_8(ring(b, r, c)) != 1) continue;
            b.set(r, c, false);
            ++removed;
        }
    }
    return removed;
}

}  // namespace

int neighbour_count(const Bitmap& b, int32_t r, int32_t c) {
    int n = 0;
    for (size_t k = 0; k < 8; ++k) n += b.ink_at(r + kDr[k], c + kDc[k]) ? 1 : 0;
    return n;
}

Bitmap thin(const Bitmap& b) {
    Bitmap out = b;
    for (;;) {
        const size_t a = zhang_suen_pass(out, true);
        const size_t z = zhang_suen_pass(out, false);
        if (a + z == 0) break;
    }
    while (remove_corners(out) != 0) {
    }
    return out;
}

}  // namespace match
