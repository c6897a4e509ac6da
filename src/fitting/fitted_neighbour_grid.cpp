/*
 * Finds, for one template position, the closest fitted place on each of its four sides without
 * comparing all pairs. build must run first: it sorts the positions by cell and keeps only a
 * pointer to the mapped places, which each neighbours call reads again, so that array has to stay
 * alive and unchanged until the next build. Queries change no state and turn the winning ids back
 * into grid positions.
 */
#include "fitting/fitted_neighbour_grid.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace match {
namespace {

// Wider than the 10-pixel reach plus the rounding of a float difference.
constexpr double kCell = 11.0;

// Uses floor, not truncation: -5.0 falls in cell -1, where truncation would give 0 and make that
// cell twice as wide.
int32_t cell_of(float v) {
    return static_cast<int32_t>(std::floor(double{v} / kCell));
}

}  // namespace

void FittedNeighbourGrid::build(const TemplateIndex& ix, const float* mapped) {
    mapped_ = mapped;
    order_.clear();
    for (int q = 0; q < ix.position_count(); ++q) {
        order_.push_back(
            {cell_of(mapped[2 * q]), cell_of(mapped[2 * q + 1]), static_cast<int16_t>(q)});
    }
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.cell_x, a.cell_y, a.position) < std::tie(b.cell_x, b.cell_y, b.position);
    });
}

// The reference's side test dir[d][0] * x > 0.0 || dir[d][1] * y > 0.0 with
// the steps of dir written out: a zero step never passes, so each side is
// one comparison.
std::array<GridNeighbour, 4> FittedNeighbourGrid::neighbours(const TemplateIndex& ix, int p) const {
    std::array<float, 4> min_dist = {1000000.0f, 1000000.0f, 1000000.0f, 1000000.0f};
    std::array<int, 4> nearest = {-1, -1, -1, -1};
    const double px = mapped_[2 * p];
    const double py = mapped_[2 * p + 1];
    const int32_t cx = cell_of(mapped_[2 * p]);
    const int32_t cy = cell_of(mapped_[2 * p + 1]);
    const auto before = [](const Entry& e, std::pair<int32_t, int32_t> key) {
        return std::tie(e.cell_x, e.cell_y) < std::tie(key.first, key.second);
    };
    for (int32_t row = cx - 1; row <= cx + 1; ++row) {
        auto it = std::lower_bound(order_.begin(), order_.end(), std::pair{row, cy - 1}, before);
        for (; it != order_.end() && it->cell_x == row && it->cell_y <= cy + 1; ++it) {
            const int ii = it->position;
            const auto x = static_cast<float>(mapped_[2 * ii] - px);
            const auto y = static_cast<float>(mapped_[2 * ii + 1] - py);
            const double square = double{x} * x + double{y} * y;
            const auto dist = static_cast<float>(square);
            // A distance of exactly 10 pixels is still in reach, judged on the double before
            // rounding.
            const bool reach = ii != p && !(square > 100.0);
            // A diagonal neighbour counts on two sides: offset (3, -4) is on sides 0 and 3.
            const std::array<bool, 4> side = {y<0.0f, y> 0.0f, x<0.0f, x> 0.0f};
            for (size_t d = 0; d < 4; ++d) {
                // Entries arrive by cell, not by id, so a tie needs the id test.
                const bool nearer = dist < min_dist[d] || (dist == min_dist[d] && ii < nearest[d]);
                const bool take = reach && side[d] && nearer;
                min_dist[d] = take ? dist : min_dist[d];
                nearest[d] = take ? ii : nearest[d];
            }
        }
    }
    std::array<GridNeighbour, 4> found{};
    for (size_t d = 0; d < 4; ++d) {
        if (nearest[d] < 0) continue;
        const GridPosition at = ix.positions[static_cast<size_t>(nearest[d])];
        found[d] = {at.x, at.y};
    }
    return found;
}

}  // namespace match
