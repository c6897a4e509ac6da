// The fit of the speed frame's largest fitted template: the winner search
// and the update on their own (every sample once, as in one epoch), and the
// whole 50-epoch fit, reference and fast path.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_inputs.h"
#include "recognition/template_scoring.h"
#include "state/variant.h"

namespace match::bench {
namespace {

// The frame and its largest fitted template, loaded, with one workspace.
template <class Variant>
struct FitCase {
    // As the initialisers run in this order, frame must precede c, and c must precede index.
    FrameSamples frame = speed_samples<Variant>();
    int c = largest_fitted_template<Variant>(frame);
    std::unique_ptr<FitWorkspace> ws = std::make_unique<FitWorkspace>();
    TemplateFit loaded;
    TemplateIndex index = build_template_index(speed_records()[static_cast<size_t>(c)]);

    FitCase() {
        load_for_frame<Variant>(frame, speed_records()[static_cast<size_t>(c)], c, kSearchFactor,
                                loaded);
        // The loaded fit is kept apart from the working copy, so that a benchmark that trains can
        // return to the untrained state.
        ws->fit = loaded;
        // Both calls fill ws->fast from the loaded fit and the index; the fast winner search and
        // update read it, so they need this set-up first.
        start_weights(loaded, index, ws->fast);
        list_candidates<Variant>(frame, loaded, index, ws->fast);
    }
    WeightPair sample(int s) const {
        // Samples lie as consecutive pairs in input_data: sample 3 starts at element 6.
        return sample_pair(&frame.input_data[static_cast<size_t>(2 * s)]);
    }
};

template <class Variant>
void BM_WinnerSearch_reference(benchmark::State& state) {
    FitCase<Variant> k;
    for (auto _ : state) {
        for (int s = 0; s < k.frame.pattern_no(); ++s) {
            int x = 0, y = 0;
            find_closest<Variant>(k.frame, k.ws->fit, s, &x, &y);
            benchmark::DoNotOptimize(x + y);
        }
    }
    // Counts samples, not passes, so the rate is per search: 10 iterations over 200 samples report
    // 2000 items.
    state.SetItemsProcessed(state.iterations() * k.frame.pattern_no());
}

template <class Variant>
void BM_WinnerSearch_fast(benchmark::State& state) {
    FitCase<Variant> k;
    for (auto _ : state) {
        for (int s = 0; s < k.frame.pattern_no(); ++s)
            benchmark::DoNotOptimize(fast_winner(k.ws->fast, k.sample(s), s));
    }
    state.SetItemsProcessed(state.iterations() * k.frame.pattern_no());
}

// Updates every sample's winner square in epoch state.range(0).
template <class Variant>
void BM_Update_reference(benchmark::State& state) {
    FitCase<Variant> k;
    // Arg gives the epoch, counted from 0: 0, 25 and 49 are the first, a middle and the last of
    // the 50.
    set_epoch(k.ws->fit, static_cast<int16_t>(state.range(0)));
    // Winners are found once, before timing, so that the loop measures the update alone. They stay
    // fixed while the repeated updates change the weights.
    std::vector<std::pair<int, int>> winners;
    for (int s = 0; s < k.frame.pattern_no(); ++s) {
        int x = 0, y = 0;
        find_closest<Variant>(k.frame, k.ws->fit, s, &x, &y);
        winners.emplace_back(x, y);
    }
    for (auto _ : state) {
        for (int s = 0; s < k.frame.pattern_no(); ++s)
            update_one(k.frame, k.ws->fit, s, winners[s].first, winners[s].second);
        // Makes the compiler treat the weights as read by others, so it cannot drop the stores of
        // a pass.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * k.frame.pattern_no());
}

template <class Variant>
void BM_Update_fast(benchmark::State& state) {
    FitCase<Variant> k;
    set_epoch(k.ws->fit, static_cast<int16_t>(state.range(0)));
    // The fast search names a winner by one int, where the reference gives x and y. It is handed
    // to fast_update as it came.
    std::vector<int> winners;
    for (int s = 0; s < k.frame.pattern_no(); ++s)
        winners.push_back(fast_winner(k.ws->fast, k.sample(s), s));
    for (auto _ : state) {
        for (int s = 0; s < k.frame.pattern_no(); ++s)
            fast_update(k.ws->fit, k.index, k.ws->fast, k.sample(s), winners[s]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * k.frame.pattern_no());
}

template <class Variant>
void BM_Fit_reference(benchmark::State& state) {
    FitCase<Variant> k;
    for (auto _ : state) {
        // Training changes ws->fit, so each iteration starts again from the loaded weights;
        // without this, later iterations would train an already fitted template. The copy is
        // timed, on both paths alike.
        k.ws->fit = k.loaded;
        // Reseeding here gives every iteration the same draws, and BM_Fit_fast uses the same seed,
        // so the two timings cover the same training run.
        Lcg rng{5};
        train_vector<Variant>(k.frame, k.ws->fit, sequence_for(k.frame, *k.ws), rng);
        benchmark::DoNotOptimize(k.ws->fit.char_support[0].weight[0]);
    }
}

template <class Variant>
void BM_Fit_fast(benchmark::State& state) {
    FitCase<Variant> k;
    for (auto _ : state) {
        k.ws->fit = k.loaded;
        Lcg rng{5};
        fast_train_vector<Variant>(k.frame, k.ws->fit, k.index, sequence_for(k.frame, *k.ws), rng,
                                   k.ws->fast);
        benchmark::DoNotOptimize(k.ws->fit.char_support[0].weight[0]);
    }
}

BENCHMARK_TEMPLATE(BM_WinnerSearch_reference, SingleScale);
BENCHMARK_TEMPLATE(BM_WinnerSearch_fast, SingleScale);
BENCHMARK_TEMPLATE(BM_WinnerSearch_reference, PerAxis);
BENCHMARK_TEMPLATE(BM_WinnerSearch_fast, PerAxis);
// Registered for SingleScale only: the timed update calls name no Variant, which here steers just
// the set-up.
BENCHMARK_TEMPLATE(BM_Update_reference, SingleScale)->Arg(0)->Arg(25)->Arg(49);
BENCHMARK_TEMPLATE(BM_Update_fast, SingleScale)->Arg(0)->Arg(25)->Arg(49);
BENCHMARK_TEMPLATE(BM_Fit_reference, SingleScale);
BENCHMARK_TEMPLATE(BM_Fit_fast, SingleScale);
BENCHMARK_TEMPLATE(BM_Fit_reference, PerAxis);
BENCHMARK_TEMPLATE(BM_Fit_fast, PerAxis);

}  // namespace
}  // namespace match::bench
