// The fit: a self-organising map whose nodes are the template's support
// points on their glyph grid. 50 epochs of shuffled presentations, each
// moving the square neighbourhood of the winner toward the sample, with a
// shrinking range and learning rate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "fitting/winner_search.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/template_record.h"

namespace match {

inline constexpr int kEpochs = 50;

// Draws one fit takes: one per sample per epoch.
inline uint64_t draws_per_fit(int16_t pattern_no) {
    return uint64_t{kEpochs} * pattern_no;
}

// Where fit k of a frame starts: every fit before it took draws_per_fit
// draws, so the fitted templates of a frame can be scored in any order.
inline Lcg fit_start(Lcg frame_start, int16_t pattern_no, size_t k) {
    frame_start.jump(draws_per_fit(pattern_no) * k);
    return frame_start;
}

// effect_range and current_alpha of epoch `counter`.
inline void set_epoch(TemplateFit& t, int16_t counter) {
    t.counter = counter;
    t.effect_range = static_cast<int16_t>(75.0 - 1.5 * counter);
    t.current_alpha = static_cast<float>(0.4 - 0.008 * counter);
}

inline void update_one(const FrameSamples& f, TemplateFit& t, int pattern, int x, int y) {
    const int n = t.effect_range >> 1;
    const int32_t i1 = std::max<int32_t>(x - n, t.char_min_x);
    const int32_t i2 = std::min<int32_t>(x + n, t.char_max_x);
    const int32_t j1 = std::max<int32_t>(y - n, t.char_min_y);
    const int32_t j2 = std::min<int32_t>(y + n, t.char_max_y);
    const float* sample = &f.input_data[static_cast<size_t>(2 * pattern)];
    const double alpha = t.current_alpha;
    for (int p = 0; p < t.char_pixel_no; ++p) {
        support_type& s = t.char_support[static_cast<size_t>(p)];
        if (s.pos_x < i1 || s.pos_x > i2 || s.pos_y < j1 || s.pos_y > j2) continue;
        s.weight[0] = static_cast<float>((double{sample[0]} - s.weight[0]) * alpha + s.weight[0]);
        s.weight[1] = static_cast<float>((double{sample[1]} - s.weight[1]) * alpha + s.weight[1]);
    }
}

// Shuffles the presentation order as the epoch's draws say: every position
// swaps with one drawn from the whole range.
inline void shuffle(std::span<int16_t> sequence, Lcg& rng) {
    const int n = static_cast<int>(sequence.size());
    for (int i = 0; i < n; ++i) {
        const int k = rng.draw() % n;
        std::swap(sequence[static_cast<size_t>(i)], sequence[static_cast<size_t>(k)]);
    }
}

// The fit of a loaded template to the frame's samples, its draws from rng;
// sequence has room for pattern_no entries and is the fit's own. Inline, with
// find_closest: the reference fit's loop, compiled into the programs' one caller
// (fit_and_score, in template_scoring.cpp). In a unit of its own, axmatch's
// reference path ran about 5% slower.
template <class Variant>
void train_vector(const FrameSamples& f, TemplateFit& t, std::span<int16_t> sequence, Lcg& rng) {
    for (int i = 0; i < f.pattern_no(); ++i)
        sequence[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    for (int16_t counter = 0; counter < kEpochs; ++counter) {
        set_epoch(t, counter);
        shuffle(sequence.first(static_cast<size_t>(f.pattern_no())), rng);
        for (int i = 0; i < f.pattern_no(); ++i) {
            const int pattern = sequence[static_cast<size_t>(i)];
            int x = 0, y = 0;
            find_closest<Variant>(f, t, pattern, &x, &y);
            update_one(f, t, pattern, x, y);
        }
    }
    t.counter = kEpochs;
}

}  // namespace match
