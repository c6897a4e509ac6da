// The serial run's frame feed: frames read from the file ahead of the one
// being shown, each planned once (its samples, its fitted templates, its
// generator start) and handed to the scoring pool, at most `window` of them.
// Frames without ink take no plan and no draws; a frame beyond the ink limit
// or a read that fails takes its place in the queue as the stop it brings,
// so it ends the run only once every frame before it is shown. The feed
// is in frame_feed.cpp, instantiated there for both variants.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "driver/scoring_pool.h"
#include "input/frame_reader.h"
#include "recognition/fit_path.h"
#include "recognition/template_library.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/stop.h"
#include "state/variant.h"

namespace match {

// A frame read ahead: one with samples, or the stop that takes its place.
struct FedFrame {
    std::shared_ptr<FrameJob> job;
    std::optional<RunStop> stop;
};

template <class Variant>
class FrameFeed {
  public:
    // file (named path) is read from where it stands into image, one
    // frame's bytes; seed starts the generator.
    FrameFeed(std::FILE* file, const std::string& path, const FrameGeometry& geo,
              std::span<uint8_t> image, FitPath fit_path, uint32_t seed,
              const TemplateLibrary& library, ScoringPool& pool, size_t window);

    // The next frame in file order, none at the end of the file.
    std::optional<FedFrame> next();

  private:
    void read_ahead();

    FrameReader reader_;
    FrameGeometry geo_;
    FitPath path_;
    std::span<uint8_t> image_;
    const TemplateLibrary& library_;
    ScoringPool& pool_;
    size_t window_;
    Lcg rng_;  // at the first fitted template of the next frame read
    std::deque<FedFrame> ahead_;
    bool ended_ = false;
    int64_t frames_read_ = 0;
    int32_t columns_ = 0;  // frames with samples so far: each is shown in turn
};

extern template class FrameFeed<SingleScale>;
extern template class FrameFeed<PerAxis>;

}  // namespace match
