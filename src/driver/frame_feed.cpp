/*
 * Reads frames into one reused image buffer, plans those with samples and submits them to the
 * pool, queuing up to window_ entries in file order. next() refills the queue before taking its
 * front, so with a window_ of at least 1 an empty queue means the input has ended. A stop is
 * queued like a frame and sets ended_, after which nothing more is read.
 */
#include "driver/frame_feed.h"

#include <utility>

#include "platform/keyboard.h"
#include "recognition/frame_plan.h"

namespace match {

template <class Variant>
FrameFeed<Variant>::FrameFeed(std::FILE* file, const std::string& path, const FrameGeometry& geo,
                              std::span<uint8_t> image, FitPath fit_path, uint32_t seed,
                              const TemplateLibrary& library, ScoringPool& pool, size_t window)
    : reader_(file, path),
      geo_(geo),
      path_(fit_path),
      image_(image),
      library_(library),
      pool_(pool),
      window_(window) {
    rng_.state = seed;
}

template <class Variant>
std::optional<FedFrame> FrameFeed<Variant>::next() {
    read_ahead();
    if (ahead_.empty()) return std::nullopt;
    FedFrame next = std::move(ahead_.front());
    ahead_.pop_front();
    return next;
}

template <class Variant>
void FrameFeed<Variant>::read_ahead() {
    while (!ended_ && ahead_.size() < window_) {
        // A long stretch of frames without ink is read here alone.
        if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
        const FrameRead got = reader_.read(image_);
        if (got != FrameRead::frame) {
            if (got == FrameRead::failed) ahead_.push_back({nullptr, reader_.failure()});
            ended_ = true;
            return;
        }
        // Blank frames count here but take no column: if frame 0 is blank and frame 1 has samples,
        // frame 1 gets column 0.
        const int64_t frame = frames_read_++;
        FrameSamples samples;
        if (auto stop = take_samples<Variant>(path_, geo_, image_, frame, samples)) {
            ahead_.push_back({nullptr, std::move(stop)});
            ended_ = true;
            return;
        }
        if (samples.pattern_no() == 0) continue;
        auto job = std::make_shared<FrameJob>();
        job->plan = plan_frame<Variant>(frame, std::move(samples), library_.records(), rng_);
        job->column = columns_++;
        // Must follow plan_frame, which needs the state before the jump; the next plan then starts
        // where this frame's draws end.
        rng_.jump(job->plan.draws());
        // Submitted before the move below, which leaves job null.
        pool_.submit(job);
        ahead_.push_back({std::move(job), std::nullopt});
    }
}

template class FrameFeed<SingleScale>;
template class FrameFeed<PerAxis>;

}  // namespace match
