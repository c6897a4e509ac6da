// What the fast path knows about a template before it meets any frame.
//
// Points on one grid position start from one weight and always move
// together, since the window and the square test only the grid position;
// so the fast path fits positions, not points. Positions are numbered in
// order of their first point, so "lowest position id" picks the same winner
// as "lowest point index". For every position the index lists the update
// square's positions by Chebyshev distance, so that an update visits exactly
// its square (every point lies in the template's box, so clipping the square
// to the box changes nothing). Built once per template from its support
// record and shared read-only by every fit of it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fitting/vector_fit_kernels.h"
#include "input/support_file.h"

namespace match {

// Half-width of the first epoch's update square, the widest of the schedule.
int widest_half_width();

struct GridPosition {
    int16_t x = 0, y = 0;  // pos_x, pos_y
};

struct TemplateIndex {
    int16_t points = 0;
    std::vector<int16_t> position_of;     // per point
    std::vector<GridPosition> positions;  // by first appearance
    // Square centres: every position, then (0, 0) when it is none of them;
    // a sample without candidates moves the square around (0, 0).
    int16_t origin = 0;
    std::vector<int32_t> square_first;  // per centre, into square_members
    std::vector<int16_t> square_members;
    std::vector<int16_t> square_count;  // per centre and half-width 0 .. widest
    size_t square_stride = 0;           // widest + 1
    // The same squares for the vector fit, as member bits per block of 8
    // positions: square_masks[(c * stride + n) * lane_blocks + b].
    int lane_blocks = 0;
    std::vector<uint8_t> square_masks;
    // The same squares as at most two blocks each: square_pairs[c * stride + n]
    // (see vector_fit_kernels.h); the spare block is lane_blocks.
    std::vector<SquareBlockPair> square_pairs;

    int position_count() const { return static_cast<int>(positions.size()); }

    // The positions within n grid steps of centre q on both axes, nearest first.
    std::span<const int16_t> square(int q, int n) const {
        const auto first = static_cast<size_t>(square_first[static_cast<size_t>(q)]);
        const auto count = static_cast<size_t>(
            square_count[static_cast<size_t>(q) * square_stride + static_cast<size_t>(n)]);
        return {square_members.data() + first, count};
    }
};

// For a record of 1 to kMaxSupport points; an empty index otherwise.
TemplateIndex build_template_index(const TemplateRecord& rec);

}  // namespace match
