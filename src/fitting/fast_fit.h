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
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "fitting/fitting_schedule.h"
#include "fitting/template_index.h"
#include "fitting/winner_search.h"
#include "state/capacities.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/template_record.h"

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

template <class Variant>
void list_candidates(const FrameSamples& f, const TemplateFit& t, const TemplateIndex& ix,
                     FastFitArrays& a) {
    const int positions = ix.position_count();
    const auto never = static_cast<int16_t>(positions);
    a.w[static_cast<size_t>(never)] = WeightPair{kInfinity, kInfinity};
    a.candidates.resize(static_cast<size_t>(f.pattern_no()) * static_cast<size_t>(positions + 1));
    a.first.resize(static_cast<size_t>(f.pattern_no()) + 1);
    int32_t n = 0;
    for (int s = 0; s < f.pattern_no(); ++s) {
        a.first[static_cast<size_t>(s)] = n;
        const GridWindow w = search_window<Variant>(f, t, s);
        for (int q = 0; q < positions; ++q) {
            const GridPosition at = ix.positions[static_cast<size_t>(q)];
            a.candidates[static_cast<size_t>(n)] = static_cast<int16_t>(q);
            n += (w.i1 <= at.x && at.x <= w.i2 && w.j1 <= at.y && at.y <= w.j2) ? 1 : 0;
        }
        if ((n - a.first[static_cast<size_t>(s)]) % 2 != 0)
            a.candidates[static_cast<size_t>(n++)] = never;
    }
    a.first[static_cast<size_t>(f.pattern_no())] = n;
}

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
inline void fast_shuffle(std::span<int16_t> sequence, Lcg& rng) {
    const DrawRemainder remainder(sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i)
        std::swap(sequence[i], sequence[remainder.of(rng.draw())]);
}

// Each position takes the starting weight of its points (they are equal).
inline void start_weights(const TemplateFit& t, const TemplateIndex& ix, FastFitArrays& a) {
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        a.w[static_cast<size_t>(ix.position_of[static_cast<size_t>(p)])] =
            WeightPair{s.weight[0], s.weight[1]};
    }
}

// train_vector with the same draws and results; ix is the template's index.
template <class Variant>
void fast_train_vector(const FrameSamples& f, TemplateFit& t, const TemplateIndex& ix,
                       std::span<int16_t> sequence, Lcg& rng, FastFitArrays& a) {
    start_weights(t, ix, a);
    list_candidates<Variant>(f, t, ix, a);
    for (int i = 0; i < f.pattern_no(); ++i)
        sequence[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    const std::span<int16_t> order = sequence.first(static_cast<size_t>(f.pattern_no()));
    for (int16_t counter = 0; counter < kEpochs; ++counter) {
        set_epoch(t, counter);
        fast_shuffle(order, rng);
        for (const int16_t pattern : order) {
            const WeightPair sample = sample_pair(&f.input_data[static_cast<size_t>(2 * pattern)]);
            fast_update(t, ix, a, sample, fast_winner(a, sample, pattern));
        }
    }
    t.counter = kEpochs;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        support_type& s = t.char_support[static_cast<size_t>(p)];
        const WeightPair& w = a.w[static_cast<size_t>(ix.position_of[static_cast<size_t>(p)])];
        s.weight[0] = static_cast<float>(w[0]);
        s.weight[1] = static_cast<float>(w[1]);
    }
}

}  // namespace match
