// How a character's templates are ordered once scored: the place sums of
// the nine criteria with the page reader's weights (the global and the
// topology energies; the local ones, equal for every fitted template, left
// out), every template in order, best first. The one place a learned
// ranking takes over.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "page/characters/characters_params.h"
#include "recognition/frame_outcome.h"
#include "state/rank_tables.h"  // ItemWeights

namespace match {

// The page reader's weights of the nine criteria (characters_params.h).
inline constexpr ItemWeights kPageWeights = {
    kGlobalWeight.value,   kGlobalWeight.value,   kGlobalWeight.value,
    kLocalWeight.value,    kLocalWeight.value,    kLocalWeight.value,
    kTopologyWeight.value, kTopologyWeight.value, kTopologyWeight.value};

struct PlaceRanking {
    std::vector<int16_t> order;  // every template, best first
    std::vector<int16_t> sums;   // each template's weighted place sum
};

// Any number of templates (a page set may hold several of each character).
PlaceRanking rank_by_places(const FrameOutcome& outcome, const ItemWeights& weights);

// Each of the outcome's candidates (one template per character, as a
// learned ranking gives them) replaced by its character's fitted template of
// least mean global energy, where the character has one: the model may
// favour a template the density test turned away, whose energies say
// nothing of the fit.
void fitted_stand_ins(FrameOutcome& outcome, std::span<const int32_t> character_of);

}  // namespace match
