/*
 * Orders a frame's templates by their energies in three steps that share one RankTables. Each
 * criterion's column is sorted, each template's places are added up by weight, and the templates
 * are listed by ascending sum. The steps must run in that order, as each reads what the one before
 * wrote, and afterwards energy is sorted by place and no longer indexed by template.
 */
#include "recognition/ranking.h"

namespace match {

void rank_criteria(RankTables& tb, int n) {
    for (size_t i = 0; i < kCriteria; ++i) {
        for (int c = 0; c < n; ++c) tb.rank[static_cast<size_t>(c)][i] = static_cast<int16_t>(c);
        // Row x moves only ahead of a strictly greater energy, so ties keep index order: energies
        // 5, 2, 2 leave rank as 1, 2, 0.
        for (int x = 1; x < n; ++x) {
            int y = 0;
            while (y < x &&
                   !(tb.energy[static_cast<size_t>(x)][i] < tb.energy[static_cast<size_t>(y)][i]))
                ++y;
            if (y == x) continue;
            const float temp = tb.energy[static_cast<size_t>(x)][i];
            const int16_t temp2 = tb.rank[static_cast<size_t>(x)][i];
            for (int z = x; z > y; --z) {
                tb.energy[static_cast<size_t>(z)][i] = tb.energy[static_cast<size_t>(z - 1)][i];
                tb.rank[static_cast<size_t>(z)][i] = tb.rank[static_cast<size_t>(z - 1)][i];
            }
            tb.energy[static_cast<size_t>(y)][i] = temp;
            tb.rank[static_cast<size_t>(y)][i] = temp2;
        }
    }
}

void sum_places(RankTables& tb, int n, const ItemWeights& item_weight) {
    for (int c = 0; c < n; ++c) {
        int sum = 0;
        for (size_t i = 0; i < kCriteria; ++i) {
            // rank leads from place to template, so the place of c has to be searched for.
            int place = 0;
            while (place < n && tb.rank[static_cast<size_t>(place)][i] != c) ++place;
            sum += item_weight[i] * place;
        }
        tb.total_rank[static_cast<size_t>(c)] = static_cast<int16_t>(sum);
    }
}

void order_candidates(RankTables& tb, int n) {
    for (int k = 0; k < n; ++k) {
        // A sum is inserted only before a greater entry, so sums must stay below this starting
        // value to be listed.
        tb.min_rank[static_cast<size_t>(k)] = 10000;
        tb.min_char[static_cast<size_t>(k)] = static_cast<int16_t>(k);
    }
    for (int i = 0; i < n; ++i) {
        const int16_t score = tb.total_rank[static_cast<size_t>(i)];
        int j = 0;
        while (j < n && !(score < tb.min_rank[static_cast<size_t>(j)])) ++j;
        if (j == n) continue;
        for (int k = n - 2; k >= j; --k) {
            tb.min_rank[static_cast<size_t>(k + 1)] = tb.min_rank[static_cast<size_t>(k)];
            tb.min_char[static_cast<size_t>(k + 1)] = tb.min_char[static_cast<size_t>(k)];
        }
        tb.min_rank[static_cast<size_t>(j)] = score;
        tb.min_char[static_cast<size_t>(j)] = static_cast<int16_t>(i);
    }
}

std::span<const int16_t> rank_templates(RankTables& tb, int n, const ItemWeights& item_weight,
                                        int count) {
    rank_criteria(tb, n);
    sum_places(tb, n, item_weight);
    order_candidates(tb, n);
    // The span views min_char itself, so it shows the next ranking once the tables are reused.
    return std::span<const int16_t>(tb.min_char.data(), static_cast<size_t>(count));
}

}  // namespace match
