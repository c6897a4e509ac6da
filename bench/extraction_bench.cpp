// Sample extraction of the speed frame, reference and fast path.
#include <benchmark/benchmark.h>

#include "bench_inputs.h"
#include "recognition/frame_recognition.h"
#include "state/variant.h"

namespace match::bench {
namespace {

template <class Variant, FitPath Path>
void BM_SampleExtraction(benchmark::State& state) {
    // Fetched before the loop, so reading the file is not timed.
    const auto& bytes = speed_frame_bytes();
    for (auto _ : state) {
        // A new object each iteration makes every extraction start from empty samples, so the cost
        // of filling fresh storage is part of the result on both paths.
        FrameSamples f;
        benchmark::DoNotOptimize(extract_samples<Variant>(Path, kSpeedGeometry, bytes, f));
        benchmark::DoNotOptimize(f.input_data.data());
    }
}
BENCHMARK_TEMPLATE(BM_SampleExtraction, SingleScale, FitPath::reference);
BENCHMARK_TEMPLATE(BM_SampleExtraction, SingleScale, FitPath::fast);
BENCHMARK_TEMPLATE(BM_SampleExtraction, PerAxis, FitPath::reference);
BENCHMARK_TEMPLATE(BM_SampleExtraction, PerAxis, FitPath::fast);

}  // namespace
}  // namespace match::bench
