// The dealing process's pass over the frames file: the frames read in file
// order as the serial run reads them and planned, which tells how many draws
// each takes, so that the generator state of every frame is known before
// any of them is fitted. The plans are kept when the dealing process needs
// them again (its own chunks, or the screen), so it extracts a frame once.
// Frames without samples take no column and no draws and are never dealt; a
// frame beyond the ink limit, a read that fails and a stop signal end the
// pass with the serial run's stop. The pass is in frame_pass.cpp,
// instantiated there for both variants.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/chunk_sizing.h"
#include "input/frame_reader.h"
#include "recognition/fit_path.h"
#include "recognition/frame_plan.h"
#include "state/lcg.h"
#include "state/stop.h"
#include "state/variant.h"

namespace match {

// A chunk as dealt, with the plans of its frames when the dealer keeps them.
struct DealtChunk {
    Chunk chunk;
    std::vector<FramePlan> plans;
};

template <class Variant>
class FramePass {
  public:
    // file (named path) is read from where it stands (its start); seed starts
    // the generator.
    FramePass(std::FILE* file, const std::string& path, const FrameGeometry& geo,
              std::span<const TemplateRecord> records, FitPath fit_path, uint32_t seed);

    // The next frames with samples, up to the limits, and their plans when
    // keep_plans; empty once the pass is over.
    DealtChunk next(uint64_t seq, const ChunkLimits& limits, bool keep_plans);

    bool over() const { return ended_ || stop_.has_value(); }
    // The stop that ended the pass, if a frame did; it follows every frame dealt.
    const std::optional<RunStop>& stop() const { return stop_; }
    int64_t frames_read() const { return frames_read_; }

  private:
    FrameReader reader_;
    FrameGeometry geo_;
    std::span<const TemplateRecord> records_;
    FitPath path_;
    std::vector<uint8_t> image_;
    Lcg rng_;
    int64_t frames_read_ = 0;
    bool ended_ = false;
    std::optional<RunStop> stop_;
};

extern template class FramePass<SingleScale>;
extern template class FramePass<PerAxis>;

}  // namespace match
