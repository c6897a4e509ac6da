// The fast fit: the same 50 epochs, draws, winners and updates as
// train_vector, bit for bit, over the template's grid positions (see
// template_index.h) instead of its points. Each sample's search window
// depends only on the sample and the template's fixed centre, scale and box,
// so its candidate positions are listed once per fit, in id order; the
// winner is the first nearest among them. An update visits exactly its
// square through the index; a position's move depends only on its own
// weight, so the order of the moves within one update does not matter.
//
// During the fit a weight is held as a pair of doubles, each the exact value
// of the stored float: the distances need no conversion, and a move rounds
// to float and back, which is the reference's store and reload. A pair is
// one two-lane vector; every lane does the reference's operations in their
// order, so the results are the same bits as the scalar code's.
//
// The candidate lists and the whole fit are in fast_fit.cpp, instantiated
// there for both variants.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "fitting/template_index.h"
#include "state/capacities.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/template_record.h"
#include "state/variant.h"

namespace match {

// The most samples a fitted frame can have: the density test needs at least
// one point per two samples.
inline constexpr int kMaxFittedSamples = 2 * kMaxSupport;

using WeightPair = double __attribute__((vector_size(16)));  // [0] along x, [1] along y
using FloatPair = float __attribute__((vector_size(8)));

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One thread's arrays for the fast fit, sized once for the largest fit.
struct FastFitArrays {
    // Per position, then one that no sample reaches: its distance is
    // infinite, so it pads a list of candidates to an even length.
    std::array<WeightPair, kMaxSupport + 1> w{};
    std::vector<int16_t> candidates;  // sample s's: candidates[first[s] .. first[s + 1])
    std::vector<int32_t> first;

    FastFitArrays() {
        candidates.reserve(static_cast<size_t>(kMaxFittedSamples) * (kMaxSupport + 1));
        first.reserve(kMaxFittedSamples + 1);
    }
};

// Lists each sample's candidate positions, those in its search window, in
// id order, padded to an even length by the unreachable position.
template <class Variant>
void list_candidates(const FrameSamples& f, const TemplateFit& t, const TemplateIndex& ix,
                     FastFitArrays& a);

// The per-presentation steps, inline: they are the fit's inner loop, and the
// micro-benchmarks time them on their own.

inline WeightPair sample_pair(const float* sample) {
    return WeightPair{sample[0], sample[1]};
}

// The reference's squared distance, (d1 * d1 + (d0 * d0 + 0.0)): adding 0.0
// to a square changes nothing, and the last addition is commutative.
inline double squared_distance(WeightPair sample, WeightPair w) {
    const WeightPair d = sample - w;
    const WeightPair square = d * d;
    return square[0] + square[1];
}

// Position of the winner of sample `pattern`; -1 when no candidate
// qualifies. The scan in id order with a strict test keeps the first of the
// nearest below 1000000.0. Here two scans run side by side over the even
// and the odd places of the list (padded to an even length by the
// unreachable position), each keeping its own first nearest by masks, not
// branches; of their two, the nearer wins, the lower id on a tie.
inline int fast_winner(const FastFitArrays& a, WeightPair sample, int pattern) {
    const int16_t* c = a.candidates.data() + a.first[static_cast<size_t>(pattern)];
    const int16_t* const end = a.candidates.data() + a.first[static_cast<size_t>(pattern) + 1];
    double even = 1000000.0, odd = 1000000.0;
    int even_id = -1, odd_id = -1;
    const auto keep = [&](int16_t id, double& best, int& best_id) {
        const double d = squared_distance(sample, a.w[static_cast<size_t>(id)]);
        const int take = -static_cast<int>(d < best);
        best_id = (id & take) | (best_id & ~take);
        best = d < best ? d : best;
    };
    for (; c != end; c += 2) {
        keep(c[0], even, even_id);
        keep(c[1], odd, odd_id);
    }
    // Bitwise, not short-circuit: no branch on the outcome.
    const bool odd_wins = (odd < even) | ((odd == even) & (odd_id >= 0) & (odd_id < even_id));
    return odd_wins ? odd_id : even_id;
}

// (sample - w) * alpha + w in double, rounded to float: the reference's move.
inline WeightPair moved(WeightPair w, WeightPair sample, WeightPair alpha) {
    const WeightPair exact = (sample - w) * alpha + w;
    return __builtin_convertvector(__builtin_convertvector(exact, FloatPair), WeightPair);
}

// Moves the square of half-width n around the winner's position, or around
// (0, 0) when there is no winner, as update_one does.
inline void fast_update(const TemplateFit& t, const TemplateIndex& ix, FastFitArrays& a,
                        WeightPair sample, int winner) {
    const int n = t.effect_range >> 1;
    const int q = winner < 0 ? ix.origin : winner;
    const WeightPair alpha = {t.current_alpha, t.current_alpha};
    for (const int16_t r : ix.square(q, n)) {
        WeightPair& w = a.w[static_cast<size_t>(r)];
        w = moved(w, sample, alpha);
    }
}

// A draw's remainder by n by multiplication, exact for every draw (below
// 2^15) and every n from 1 to 2^15.
struct DrawRemainder {
    uint64_t n, inverse;
    explicit DrawRemainder(size_t count)
        : n(static_cast<uint64_t>(count)), inverse((uint64_t{1} << 32) / n + 1) {}
    size_t of(int draw) const {
        const auto x = static_cast<uint64_t>(draw);
        return static_cast<size_t>(x - ((x * inverse) >> 32) * n);
    }
};

// shuffle with the same draws and swaps.
void fast_shuffle(std::span<int16_t> sequence, Lcg& rng);

// Each position takes the starting weight of its points (they are equal).
void start_weights(const TemplateFit& t, const TemplateIndex& ix, FastFitArrays& a);

// train_vector with the same draws and results; ix is the template's index.
template <class Variant>
void fast_train_vector(const FrameSamples& f, TemplateFit& t, const TemplateIndex& ix,
                       std::span<int16_t> sequence, Lcg& rng, FastFitArrays& a);

extern template void list_candidates<SingleScale>(const FrameSamples&, const TemplateFit&,
                                                  const TemplateIndex&, FastFitArrays&);
extern template void list_candidates<PerAxis>(const FrameSamples&, const TemplateFit&,
                                              const TemplateIndex&, FastFitArrays&);
extern template void fast_train_vector<SingleScale>(const FrameSamples&, TemplateFit&,
                                                    const TemplateIndex&, std::span<int16_t>, Lcg&,
                                                    FastFitArrays&);
extern template void fast_train_vector<PerAxis>(const FrameSamples&, TemplateFit&,
                                                const TemplateIndex&, std::span<int16_t>, Lcg&,
                                                FastFitArrays&);

}  // namespace match
