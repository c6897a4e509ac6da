// The 62 frames of a font the templates were not made from (Liberation
// Serif) against the bundled templates (data/mixed.support), in one thread,
// on the reference path and on the fast path with each instruction set the
// processor runs: frames as the programs meet them, not grid-like ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_inputs.h"
#include "fitting/instruction_set.h"
#include "input/frame_file.h"
#include "input/sample_extraction.h"
#include "recognition/frame_recognition.h"
#include "state/variant.h"

namespace match::bench {
namespace {

std::string font_data(const char* name) {
    return std::string(MATCH_BENCH_FONT_DIR) + "/" + name;
}

const std::vector<TemplateRecord>& font_records() {
    static const std::vector<TemplateRecord> records =
        read_bench_support(font_data("mixed.support"));
    return records;
}

template <class Variant>
std::vector<FrameSamples> font_samples() {
    constexpr FrameGeometry geo{64, 64, 8};
    std::FILE* f = open_bench_file(font_data("liberation-serif.frames"));
    std::vector<uint8_t> bytes(static_cast<size_t>(geo.frame_bytes()));
    std::vector<FrameSamples> frames;
    while (read_img(f, bytes)) {
        FrameSamples s;
        generate_pattern<Variant>(geo, bytes, s);
        if (s.pattern_no() > 0) frames.push_back(std::move(s));
    }
    std::fclose(f);
    return frames;
}

// state.range(0): -1 the reference path, else the fast path's instruction set.
template <class Variant>
void BM_FontFrames(benchmark::State& state) {
    const bool reference = state.range(0) < 0;
    const auto isa = static_cast<InstructionSet>(reference ? 0 : state.range(0));
    if (!reference && !processor_runs(isa)) {
        state.SkipWithError("this processor does not run the instruction set");
        return;
    }
    const std::vector<FrameSamples> frames = font_samples<Variant>();
    const TemplateLibrary library(font_records());
    const FrameContext ctx{&library, Variant::kCandidates == 3 ? int16_t{4} : int16_t{6},
                           kItemWeight, reference ? FitPath::reference : FitPath::fast};
    auto ws = std::make_unique<FitWorkspace>();
    ws->isa = ws->fast_energy.isa = isa;
    for (auto _ : state) {
        Lcg rng{5};
        for (const FrameSamples& f : frames) {
            const FramePlan plan = plan_frame<Variant>(0, f, library.records(), rng);
            rng.jump(plan.draws());
            FrameRecognition r = recognise_frame<Variant>(plan, ctx, *ws);
            benchmark::DoNotOptimize(r.outcome.candidates.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
    state.SetLabel(reference ? "reference" : std::string(instruction_set_name(isa)));
}

void instruction_sets(benchmark::internal::Benchmark* b) {
    b->Arg(-1);
    for (const InstructionSet isa : kInstructionSets) b->Arg(static_cast<int>(isa));
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(BM_FontFrames, SingleScale)->Apply(instruction_sets);
BENCHMARK_TEMPLATE(BM_FontFrames, PerAxis)->Apply(instruction_sets);

}  // namespace
}  // namespace match::bench
