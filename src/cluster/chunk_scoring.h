// A process's recognition of one chunk: the frames' plans (taken from the
// dealer when this is the dealing process; otherwise each frame read from
// the shared file by its offset, its samples extracted once and checked
// against what the dealer found), then every fitted template of every frame
// of the chunk scored on the process's threads, each from the start state
// its plan gives it, and finally each frame assembled as every run does.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/frame_result.h"
#include "cluster/parallel_items.h"
#include "cluster/run_setup.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/template_library.h"
#include "recognition/template_scoring.h"
#include "state/messages.h"

namespace match {

// Reads bytes.size() bytes at offset; false when the file has fewer.
inline bool pread_all(int fd, std::span<uint8_t> bytes, off_t offset) {
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

template <class Variant>
class ChunkScorer {
  public:
    // fd: the frames file, read by offset only; where: this process, for messages.
    ChunkScorer(const RunSetup& setup, int fd, int threads, std::string where)
        : library_(setup.records),
          ctx_{&library_, setup.SearchFactor, setup.weights, setup.path},
          geo_(setup.geo),
          image_path_(setup.image_path),
          fd_(fd),
          threads_(threads < 1 ? 1 : threads),
          where_(std::move(where)) {
        for (int t = 0; t < threads_; ++t) spaces_.push_back(std::make_unique<FitWorkspace>());
    }

    int threads() const { return threads_; }

    // A chunk dealt by another process: its frames read here first.
    ChunkResults score(const Chunk& chunk) {
        std::vector<FramePlan> plans(chunk.frames.size());
        std::vector<std::optional<RunStop>> errors(chunk.frames.size());
        run_parallel(plans.size(), threads_,
                     [&](size_t e, int) { errors[e] = read_frame(chunk.frames[e], plans[e]); });
        return score(chunk.seq, plans, errors);
    }

    // A chunk whose plans the dealer made in this process.
    ChunkResults score(const Chunk& chunk, std::span<const FramePlan> plans) {
        return score(chunk.seq, plans, std::vector<std::optional<RunStop>>(plans.size()));
    }

  private:
    ChunkResults score(uint64_t seq, std::span<const FramePlan> plans,
                       std::span<const std::optional<RunStop>> errors) {
        // A template, or a group fitted side by side when the fit runs groups.
        struct Item {
            size_t frame, place, count;
        };
        const size_t per_item = fit_group_size(ctx_, *spaces_[0]);
        std::vector<Item> items;
        std::vector<std::vector<TemplateScore>> scores(plans.size());
        for (size_t e = 0; e < plans.size(); ++e) {
            const size_t n = plans[e].fitted.size();
            scores[e].resize(n);
            for (size_t k = 0; k < n; k += per_item)
                items.push_back({e, k, std::min(per_item, n - k)});
        }
        run_parallel(items.size(), threads_, [&](size_t i, int t) {
            const FramePlan& plan = plans[items[i].frame];
            const size_t k = items[i].place;
            FitWorkspace& ws = *spaces_[static_cast<size_t>(t)];
            std::vector<TemplateScore>& out = scores[items[i].frame];
            const GroupScores group = score_fitted<Variant>(plan, ctx_, k, items[i].count, ws);
            for (size_t j = 0; j < items[i].count; ++j) out[k + j] = group[j];
        });
        ChunkResults out;
        out.seq = seq;
        for (size_t e = 0; e < plans.size(); ++e) {
            FrameResult r;
            if (errors[e]) {
                r.outcome.frame = plans[e].frame;
                r.stop = errors[e];
            } else {
                FrameRecognition f = assemble_frame<Variant>(
                    plans[e], library_, ctx_.weights, tables_,
                    [&](size_t k) -> const TemplateScore& { return scores[e][k]; });
                r.outcome = std::move(f.outcome);
                r.stop = std::move(f.stop);
            }
            out.frames.push_back(std::move(r));
        }
        return out;
    }

    // The frame's plan from this process's reading of the file; the stop
    // when it reads differently from the dealer's.
    std::optional<RunStop> read_frame(const ChunkFrame& cf, FramePlan& plan) const {
        std::vector<uint8_t> image(static_cast<size_t>(geo_.frame_bytes()));
        const auto offset = static_cast<off_t>(cf.frame) * geo_.frame_bytes();
        FrameSamples samples;
        const bool whole = pread_all(fd_, image, offset);
        if (!whole || take_samples<Variant>(ctx_.path, geo_, image, cf.frame, samples) ||
            samples.pattern_no() != cf.samples) {
            plan.frame = cf.frame;
            return failure(msg::frame_reads_differently(cf.frame, image_path_, where_));
        }
        plan = plan_frame<Variant>(cf.frame, std::move(samples), library_.records(), Lcg{cf.start});
        return std::nullopt;
    }

    TemplateLibrary library_;
    FrameContext ctx_;
    FrameGeometry geo_;
    std::string image_path_;
    int fd_;
    int threads_;
    std::string where_;
    std::vector<std::unique_ptr<FitWorkspace>> spaces_;
    RankTables tables_;
};

}  // namespace match
