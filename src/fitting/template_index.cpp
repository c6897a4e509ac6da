/*
 * Precomputes, per template, which grid positions lie in each square that a fit update can move.
 * Points sharing a position are merged under one id; the positions are then listed nearest first
 * around each centre, so a smaller square is a prefix of a larger one. The same squares are also
 * stored as bit masks over blocks of 8 ids, and in a short form where two blocks are enough. Each
 * step reads what the one before it built, so their order is fixed.
 */
#include "fitting/template_index.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "fitting/fitting_schedule.h"
#include "state/template_record.h"

namespace match {
namespace {

// Ids follow the order in which positions first appear: points (2, 3), (2, 4), (2, 3) give
// position_of 0, 1, 0. ix.positions must start empty, since its size is the next id.
void number_positions(const TemplateRecord& rec, TemplateIndex& ix) {
    std::map<std::pair<int16_t, int16_t>, int16_t> id;
    ix.position_of.clear();
    for (const auto& point : rec.points) {
        const auto [at, added] = id.emplace(point, static_cast<int16_t>(ix.positions.size()));
        if (added) ix.positions.push_back({point.first, point.second});
        ix.position_of.push_back(at->second);
    }
    const auto origin = id.find({0, 0});
    // Without a point at (0, 0) the origin gets the id one past the last position; list_squares
    // adds it as a centre but never as a member.
    ix.origin = origin != id.end() ? origin->second : static_cast<int16_t>(ix.positions.size());
}

// Counting sort of the positions by Chebyshev distance from each centre.
void list_squares(TemplateIndex& ix) {
    std::vector<GridPosition> centres = ix.positions;
    if (ix.origin == ix.position_count()) centres.push_back({0, 0});
    const int widest = widest_half_width();
    const auto stride = static_cast<size_t>(widest + 1);
    ix.square_stride = stride;
    ix.square_first.assign(centres.size(), 0);
    ix.square_count.assign(centres.size() * stride, 0);
    std::vector<int> distance(ix.positions.size());
    std::vector<int32_t> per_distance(stride), slot(stride);
    for (size_t q = 0; q < centres.size(); ++q) {
        std::fill(per_distance.begin(), per_distance.end(), 0);
        for (size_t r = 0; r < ix.positions.size(); ++r) {
            const int dx = std::abs(int{ix.positions[r].x} - centres[q].x);
            const int dy = std::abs(int{ix.positions[r].y} - centres[q].y);
            distance[r] = std::max(dx, dy);
            if (distance[r] <= widest) ++per_distance[static_cast<size_t>(distance[r])];
        }
        const auto first = static_cast<int32_t>(ix.square_members.size());
        ix.square_first[q] = first;
        int32_t total = 0;
        // With 1 position at distance 0 and 4 at distance 1, their slots start at first and first
        // + 1, and square_count reads 1, then 5: running totals, so each half-width includes the
        // smaller ones.
        for (size_t d = 0; d < stride; ++d) {
            slot[d] = first + total;
            total += per_distance[d];
            ix.square_count[q * stride + d] = static_cast<int16_t>(total);
        }
        ix.square_members.resize(ix.square_members.size() + static_cast<size_t>(total));
        for (size_t r = 0; r < ix.positions.size(); ++r) {
            if (distance[r] > widest) continue;
            ix.square_members[static_cast<size_t>(slot[static_cast<size_t>(distance[r])]++)] =
                static_cast<int16_t>(r);
        }
    }
}

// Each square's members as bits, per block of 8 positions. The squares of
// one centre are nested, their members listed nearest first: each half-width
// takes the one below's bits and adds the members at its own distance.
void list_square_masks(TemplateIndex& ix) {
    const size_t centres = ix.square_first.size();
    ix.lane_blocks = (ix.position_count() + 7) / 8;
    const auto blocks = static_cast<size_t>(ix.lane_blocks);
    ix.square_masks.assign(centres * ix.square_stride * blocks, 0);
    for (size_t q = 0; q < centres; ++q) {
        uint8_t* const first = ix.square_masks.data() + q * ix.square_stride * blocks;
        size_t done = 0;  // members already in the bits
        for (size_t n = 0; n < ix.square_stride; ++n) {
            uint8_t* const bits = first + n * blocks;
            if (n > 0) std::copy(bits - blocks, bits, bits);
            const std::span<const int16_t> members =
                ix.square(static_cast<int>(q), static_cast<int>(n));
            for (; done < members.size(); ++done) {
                const int16_t r = members[done];
                // Position 13 sets bit 5 of byte 1.
                bits[static_cast<size_t>(r / 8)] |= static_cast<uint8_t>(1u << (r % 8));
            }
        }
    }
}

// Each square's blocks with members, when there are at most two.
void list_square_pairs(TemplateIndex& ix) {
    const auto blocks = static_cast<size_t>(ix.lane_blocks);
    const auto spare = static_cast<uint8_t>(ix.lane_blocks);
    const size_t squares = ix.square_masks.size() / std::max<size_t>(blocks, 1);
    // Unused places name the block one past the last, with no bits set, so they select no
    // position.
    ix.square_pairs.assign(squares, SquareBlockPair{{spare, spare}, {0, 0}});
    for (size_t c = 0; c < squares; ++c) {
        const uint8_t* const bits = ix.square_masks.data() + c * blocks;
        SquareBlockPair& pair = ix.square_pairs[c];
        size_t used = 0;
        for (size_t b = 0; b < blocks; ++b) {
            if (bits[b] == 0) continue;
            // A third block with members marks the square as wide. The bits of the first two stay
            // behind, so block[0] must be tested for kWideSquare before bits is used.
            if (used == 2) {
                pair.block[0] = kWideSquare;
                break;
            }
            pair.block[used] = static_cast<uint8_t>(b);
            pair.bits[used++] = bits[b];
        }
    }
}

}  // namespace

int widest_half_width() {
    // The first epoch is the widest: effect_range 75 halves to 37, which gives 38 half-widths, 0
    // to 37. Taking it from set_epoch keeps the tables in step with the schedule.
    static const int widest = [] {
        TemplateFit t;
        int n = 0;
        for (int16_t counter = 0; counter < kEpochs; ++counter) {
            set_epoch(t, counter);
            n = std::max(n, t.effect_range >> 1);
        }
        return n;
    }();
    return widest;
}

TemplateIndex build_template_index(const TemplateRecord& rec) {
    TemplateIndex ix;
    if (rec.count <= 0 || rec.count > kMaxSupport) return ix;
    ix.points = rec.count;
    number_positions(rec, ix);
    list_squares(ix);
    list_square_masks(ix);
    list_square_pairs(ix);
    return ix;
}

}  // namespace match
