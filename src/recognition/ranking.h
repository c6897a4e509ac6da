// Ranking and verdict: each criterion orders the templates (stable, ties to
// the lower index), a template's score is its weighted place sum, and the
// candidates are the templates in ascending order of that sum.
#pragma once

#include <cstdint>
#include <span>

#include "state/rank_tables.h"

namespace match {

// Sorts each column of energy in place, carrying rank along.
void rank_criteria(RankTables& tables, int AllCharNo);

// total_rank[c] = sum of item_weight[i] x (place of c in criterion i).
void sum_places(RankTables& tables, int AllCharNo, const ItemWeights& item_weight);

// min_char: all templates by ascending total_rank, equal sums by index.
void order_candidates(RankTables& tables, int AllCharNo);

// The whole step; returns the first `count` entries of min_char.
std::span<const int16_t> rank_templates(RankTables& tables, int AllCharNo,
                                        const ItemWeights& item_weight, int count);

}  // namespace match
