#include "energy/fitted_neighbour_grid.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace match {
namespace {

// Wider than the 10-pixel reach plus the rounding of a float difference.
constexpr double kCell = 11.0;

int32_t cell_of(float v) {
    return static_cast<int32_t>(std::floor(double{v} / kCell));
}

// Keeps (dist, id) for direction d when it is nearer, or as near with a lower id.
void keep(float dist, int id, size_t d, std::array<float, 4>& best, std::array<int, 4>& best_id) {
    const bool nearer = dist < best[d] || (dist == best[d] && id < best_id[d]);
    best[d] = nearer ? dist : best[d];
    best_id[d] = nearer ? id : best_id[d];
}

}  // namespace

// The reference's side test dir[d][0] * x > 0.0 || dir[d][1] * y > 0.0 with
// the steps of dir written out: a zero step never passes, so each side is
// one comparison; seen from q the offsets are negated.
void FittedNeighbourGrid::meet(int p, int q) {
    const double pxd = mapped_[2 * p], pyd = mapped_[2 * p + 1];
    const auto x = static_cast<float>(mapped_[2 * q] - pxd);
    const auto y = static_cast<float>(mapped_[2 * q + 1] - pyd);
    const double square = double{x} * x + double{y} * y;
    if (square > 100.0) return;
    const auto dist = static_cast<float>(square);
    Nearest& a = nearest_[static_cast<size_t>(p)];
    Nearest& b = nearest_[static_cast<size_t>(q)];
    if (y < 0.0f) keep(dist, q, 0, a.dist, a.id);
    if (y > 0.0f) keep(dist, q, 1, a.dist, a.id);
    if (x < 0.0f) keep(dist, q, 2, a.dist, a.id);
    if (x > 0.0f) keep(dist, q, 3, a.dist, a.id);
    if (y > 0.0f) keep(dist, p, 0, b.dist, b.id);
    if (y < 0.0f) keep(dist, p, 1, b.dist, b.id);
    if (x > 0.0f) keep(dist, p, 2, b.dist, b.id);
    if (x < 0.0f) keep(dist, p, 3, b.dist, b.id);
}

void FittedNeighbourGrid::search(const TemplateIndex& ix, const float* mapped,
                                 std::span<std::array<GridNeighbour, 4>> found) {
    mapped_ = mapped;
    const int n = ix.position_count();
    order_.clear();
    for (int q = 0; q < n; ++q) {
        order_.push_back(
            {cell_of(mapped[2 * q]), cell_of(mapped[2 * q + 1]), static_cast<int16_t>(q)});
    }
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.cell_x, a.cell_y, a.position) < std::tie(b.cell_x, b.cell_y, b.position);
    });
    const Nearest none = {{1000000.0f, 1000000.0f, 1000000.0f, 1000000.0f}, {-1, -1, -1, -1}};
    nearest_.assign(static_cast<size_t>(n), none);

    // Every pair once: the rest of the own cell and the next cell of the row,
    // then the three cells of the next row.
    const auto past = [&](int32_t cx, int32_t cy) {
        return std::upper_bound(order_.begin(), order_.end(), std::pair{cx, cy},
                                [](std::pair<int32_t, int32_t> key, const Entry& e) {
                                    return std::tie(key.first, key.second) <
                                           std::tie(e.cell_x, e.cell_y);
                                });
    };
    for (auto it = order_.begin(); it != order_.end(); ++it) {
        const auto row_end = past(it->cell_x, it->cell_y + 1);
        for (auto other = it + 1; other != row_end; ++other) meet(it->position, other->position);
        const auto next_end = past(it->cell_x + 1, it->cell_y + 1);
        for (auto other = past(it->cell_x + 1, it->cell_y - 2); other != next_end; ++other)
            meet(it->position, other->position);
    }

    for (int q = 0; q < n; ++q) {
        const Nearest& k = nearest_[static_cast<size_t>(q)];
        for (size_t d = 0; d < 4; ++d) {
            if (k.id[d] < 0) {
                found[static_cast<size_t>(q)][d] = GridNeighbour{};
                continue;
            }
            const GridPosition at = ix.positions[static_cast<size_t>(k.id[d])];
            found[static_cast<size_t>(q)][d] = {at.x, at.y};
        }
    }
}

}  // namespace match
