// A process's recognition of one chunk: the frames' plans (taken from the
// dealer when this is the dealing process; otherwise each frame read from
// the shared file by its offset, its samples extracted once and checked
// against what the dealer found), then every fitted template of every frame
// of the chunk scored on the process's threads, each from the start state
// its plan gives it, and finally each frame assembled as every run does.
// The scorer is in chunk_scoring.cpp, instantiated there for both variants.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/frame_result.h"
#include "cluster/run_setup.h"
#include "recognition/frame_plan.h"
#include "recognition/frame_ranker.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/rank_tables.h"
#include "state/variant.h"

namespace match {

template <class Variant>
class ChunkScorer {
  public:
    // fd: the frames file, read by offset only; where: this process, for messages.
    ChunkScorer(const RunSetup& setup, int fd, int threads, std::string where);

    int threads() const { return threads_; }

    // A chunk dealt by another process: its frames read here first.
    ChunkResults score(const Chunk& chunk);

    // A chunk whose plans the dealer made in this process.
    ChunkResults score(const Chunk& chunk, std::span<const FramePlan> plans);

  private:
    ChunkResults score(uint64_t seq, std::span<const FramePlan> plans,
                       std::span<const std::optional<RunStop>> errors);

    // The frame's plan from this process's reading of the file; the stop
    // when it reads differently from the dealer's.
    std::optional<RunStop> read_frame(const ChunkFrame& cf, FramePlan& plan) const;

    TemplateLibrary library_;
    FrameContext ctx_;
    FrameGeometry geo_;
    std::string image_path_;
    int fd_;
    int threads_;
    std::string where_;
    std::vector<std::unique_ptr<FitWorkspace>> spaces_;
    RankTables tables_;
    std::optional<FrameRanker> ranker_;  // with a ranking model
};

extern template class ChunkScorer<SingleScale>;
extern template class ChunkScorer<PerAxis>;

}  // namespace match
