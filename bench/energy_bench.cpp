// The topology energy of the speed frame's largest fitted template after
// its fit, reference and fast path, and the fast path's one-off index build.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_inputs.h"
#include "recognition/template_scoring.h"
#include "state/variant.h"

namespace match::bench {
namespace {

// Members initialise in declaration order, and the order matters: c needs the frame, and index
// needs c. The constructor body then loads the template into ws->fit and trains it there, so the
// energy is measured on fitted weights, not on starting ones.
template <class Variant>
struct FittedCase {
    FrameSamples frame = speed_samples<Variant>();
    int c = largest_fitted_template<Variant>(frame);
    std::unique_ptr<FitWorkspace> ws = std::make_unique<FitWorkspace>();
    PreparedTemplate index = prepare_template(speed_records()[static_cast<size_t>(c)]);

    FittedCase() {
        load_for_frame<Variant>(frame, speed_records()[static_cast<size_t>(c)], c, kSearchFactor,
                                ws->fit);
        // A fixed seed gives the reference and fast benchmarks the same draws to train with.
        Lcg rng{5};
        train_vector<Variant>(frame, ws->fit, sequence_for(frame, *ws), rng);
    }
};

template <class Variant>
void BM_TopologyEnergy_reference(benchmark::State& state) {
    // Loading and training happen here, before the timed loop, so only the energy call is
    // measured.
    FittedCase<Variant> k;
    EnergyTriple e;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            check_topology_energy<Variant>(k.frame, k.ws->fit, k.ws->scratch, e));
        benchmark::DoNotOptimize(e.mean);
    }
}

template <class Variant>
void BM_TopologyEnergy_fast(benchmark::State& state) {
    FittedCase<Variant> k;
    EnergyTriple e;
    for (auto _ : state) {
        // Scores the fit made by the reference training, as the other benchmark does, so the two
        // differ only in the energy code. The index comes ready from the case and its cost is left
        // out.
        benchmark::DoNotOptimize(
            fast_topology_energy<Variant>(k.frame, k.ws->fit, k.index, k.ws->fast_energy, e));
        benchmark::DoNotOptimize(e.mean);
    }
}

BENCHMARK_TEMPLATE(BM_TopologyEnergy_reference, SingleScale);
BENCHMARK_TEMPLATE(BM_TopologyEnergy_fast, SingleScale);
BENCHMARK_TEMPLATE(BM_TopologyEnergy_reference, PerAxis);
BENCHMARK_TEMPLATE(BM_TopologyEnergy_fast, PerAxis);

// Once per template and run on the fast path: all 62 indexes.
void BM_TemplateIndexBuild_fast(benchmark::State& state) {
    // One iteration builds the index of every record, so the reported time is for the whole set;
    // divide by 62 for the mean per template.
    for (auto _ : state) {
        for (const TemplateRecord& rec : speed_records())
            benchmark::DoNotOptimize(prepare_template(rec).wanted.data());
    }
}
BENCHMARK(BM_TemplateIndexBuild_fast);

}  // namespace
}  // namespace match::bench
