// One whole frame against the 62 templates in one thread: planned (every
// template density-tested), every fitted one loaded, fitted and scored, then
// ranked; reference and fast path. The fast path's template indexes are built in the first
// iteration and kept, as in a run. The "spread" runs take the templates with every point on a
// position of its own.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_inputs.h"
#include "recognition/frame_recognition.h"
#include "state/variant.h"

namespace match::bench {
namespace {

template <class Variant, FitPath Path, bool Spread = false>
void BM_Frame62(benchmark::State& state) {
    const FrameSamples frame = speed_samples<Variant>();
    const TemplateLibrary library(Spread ? spread_records() : speed_records());
    const FrameContext ctx{&library, Variant::kCandidates == 3 ? int16_t{4} : int16_t{6},
                           kItemWeight, Path};
    auto ws = std::make_unique<FitWorkspace>();
    for (auto _ : state) {
        const FramePlan plan = plan_frame<Variant>(0, frame, library.records(), Lcg{5});
        FrameRecognition r = recognise_frame<Variant>(plan, ctx, *ws);
        benchmark::DoNotOptimize(r.outcome.candidates.data());
    }
    state.counters["fitted"] =
        static_cast<double>(fitted_templates<Variant>(frame, library.records()).size());
}
BENCHMARK_TEMPLATE(BM_Frame62, SingleScale, FitPath::reference)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Frame62, SingleScale, FitPath::fast)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Frame62, PerAxis, FitPath::reference)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Frame62, PerAxis, FitPath::fast)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Frame62, SingleScale, FitPath::reference, true)
    ->Name("BM_Frame62_spread<SingleScale, FitPath::reference>")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Frame62, SingleScale, FitPath::fast, true)
    ->Name("BM_Frame62_spread<SingleScale, FitPath::fast>")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace match::bench
