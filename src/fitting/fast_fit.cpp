/*
 * Trains a template's weights on a frame's samples, keeping one weight per grid position in
 * FastFitArrays. fast_train_vector loads the starting weights and lists the candidates once, then
 * in every epoch shuffles the samples and, for each, finds the winner and moves the square around
 * it. Only after the last epoch do the weights go back to the points.
 */
#include "fitting/fast_fit.h"

#include <utility>

#include "fitting/fitting_schedule.h"
#include "fitting/winner_search.h"

namespace match {

template <class Variant>
void list_candidates(const FrameSamples& f, const TemplateFit& t, const TemplateIndex& ix,
                     FastFitArrays& a) {
    const int positions = ix.position_count();
    const auto never = static_cast<int16_t>(positions);
    // This slot lies just past the real positions and is set again per fit, since a larger
    // template may have kept a weight there. Its infinite distance fails the strict test in
    // fast_winner.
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
            // The id is written first and kept only by advancing n, so a rejected one is
            // overwritten by the next write.
            n += (w.i1 <= at.x && at.x <= w.i2 && w.j1 <= at.y && at.y <= w.j2) ? 1 : 0;
        }
        // fast_winner reads two ids per step, so 3 candidates gain a fourth; an empty list stays
        // empty and gives winner -1.
        if ((n - a.first[static_cast<size_t>(s)]) % 2 != 0)
            a.candidates[static_cast<size_t>(n++)] = never;
    }
    a.first[static_cast<size_t>(f.pattern_no())] = n;
}

// The sequence must not be empty, as DrawRemainder divides by its size. Each place swaps with one
// drawn from the whole sequence, not just the rest; for 10 entries, draw 37 picks index 7.
void fast_shuffle(std::span<int16_t> sequence, Lcg& rng) {
    const DrawRemainder remainder(sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i)
        std::swap(sequence[i], sequence[remainder.of(rng.draw())]);
}

void start_weights(const TemplateFit& t, const TemplateIndex& ix, FastFitArrays& a) {
    for (int p = 0; p < t.char_pixel_no; ++p) {
        const support_type& s = t.char_support[static_cast<size_t>(p)];
        a.w[static_cast<size_t>(ix.position_of[static_cast<size_t>(p)])] =
            WeightPair{s.weight[0], s.weight[1]};
    }
}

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
        // Each epoch shuffles the order the previous one left, so resetting it here would change
        // the results.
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
        // Every move was already rounded to float, so this narrowing loses nothing.
        s.weight[0] = static_cast<float>(w[0]);
        s.weight[1] = static_cast<float>(w[1]);
    }
}

template void list_candidates<SingleScale>(const FrameSamples&, const TemplateFit&,
                                           const TemplateIndex&, FastFitArrays&);
template void list_candidates<PerAxis>(const FrameSamples&, const TemplateFit&,
                                       const TemplateIndex&, FastFitArrays&);
template void fast_train_vector<SingleScale>(const FrameSamples&, TemplateFit&,
                                             const TemplateIndex&, std::span<int16_t>, Lcg&,
                                             FastFitArrays&);
template void fast_train_vector<PerAxis>(const FrameSamples&, TemplateFit&, const TemplateIndex&,
                                         std::span<int16_t>, Lcg&, FastFitArrays&);

}  // namespace match
