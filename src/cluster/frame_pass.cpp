/*
 * Reads and plans frames in file order, advancing one random generator by the draws each plan will
 * use without making them. Each dealt frame carries its own start state, so chunks can be scored
 * in any order and process. A stop or the file's end closes the pass, but frames already gathered
 * are still returned.
 */
#include "cluster/frame_pass.h"

#include <utility>

#include "platform/interruption.h"

namespace match {

template <class Variant>
FramePass<Variant>::FramePass(std::FILE* file, const std::string& path, const FrameGeometry& geo,
                              std::span<const TemplateRecord> records, FitPath fit_path,
                              uint32_t seed)
    : reader_(file, path),
      geo_(geo),
      records_(records),
      path_(fit_path),
      image_(geo.frame_bytes()) {
    rng_.state = seed;
}

template <class Variant>
DealtChunk FramePass<Variant>::next(uint64_t seq, const ChunkLimits& limits, bool keep_plans) {
    DealtChunk dealt;
    Chunk& chunk = dealt.chunk;
    chunk.seq = seq;
    uint64_t draws = 0;
    // Draws are tested before a frame is added, so the last one may overshoot: with a target of
    // 4,000,000, a chunk at 3,900,000 still takes another.
    while (!over() && chunk.frames.size() < limits.max_frames && draws < limits.target_draws) {
        if (stop_requested()) {
            stop_ = RunStop{255, RunEnd::abort, {}};
            break;
        }
        const FrameRead got = reader_.read(image_);
        if (got == FrameRead::failed) {
            stop_ = reader_.failure();
            break;
        }
        if (got == FrameRead::end) {
            ended_ = true;
            break;
        }
        // Counted before the samples are checked, so skipped frames keep their index.
        const int64_t frame = frames_read_++;
        FrameSamples samples;
        if (auto stop = take_samples<Variant>(path_, geo_, image_, frame, samples)) {
            stop_ = std::move(stop);
            break;
        }
        if (samples.pattern_no() == 0) continue;
        FramePlan plan = plan_frame<Variant>(frame, std::move(samples), records_, rng_);
        // The state must be stored before the jump, which moves on to the next frame's start.
        chunk.frames.push_back({frame, rng_.state, plan.samples.pattern_no()});
        rng_.jump(plan.draws());
        draws += plan.draws();
        if (keep_plans) dealt.plans.push_back(std::move(plan));
    }
    return dealt;
}

template class FramePass<SingleScale>;
template class FramePass<PerAxis>;

}  // namespace match
