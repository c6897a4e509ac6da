/*
 * Recognises the frames of a chunk on several threads and returns their results in chunk order.
 * Frames are first read and planned, then the fitted templates of all frames are scored as one
 * pool of work items, and last each frame is assembled from its scores on the calling thread.
 * Workers write only to slots set aside for them beforehand, so the parallel steps need no locks
 * here. A frame that cannot be read as the dealer read it carries its stop through to its result
 * while the others go on.
 */
#include "cluster/chunk_scoring.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "cluster/parallel_items.h"
#include "recognition/frame_assembly.h"
#include "state/messages.h"

namespace match {
namespace {

// Reads bytes.size() bytes at offset; false when the file has fewer.
bool pread_all(int fd, std::span<uint8_t> bytes, off_t offset) {
    size_t got = 0;
    while (got < bytes.size()) {
        // pread takes its own offset and leaves the file position alone, so several threads can
        // read through one descriptor. It may return fewer bytes than asked, hence the loop.
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
        // Zero is the end of the file and a negative value an error; both count as a frame that is
        // not whole.
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

template <class Variant>
ChunkScorer<Variant>::ChunkScorer(const RunSetup& setup, int fd, int threads, std::string where)
    : library_(setup.records),
      ctx_{&library_, setup.SearchFactor, setup.weights, setup.path},
      geo_(setup.geo),
      image_path_(setup.image_path),
      fd_(fd),
      threads_(threads < 1 ? 1 : threads),
      where_(std::move(where)) {
    // One workspace per thread, so no two workers share scratch space. At least one exists because
    // threads_ is raised to 1 if need be, and score relies on it when it asks for the group size.
    for (int t = 0; t < threads_; ++t) spaces_.push_back(std::make_unique<FitWorkspace>());
    if (setup.ranked) {
        ranker_.emplace(FrameRanker{setup.model, {}, setup.character_of, setup.set});
        // The shapes are added in the order of the records, so a shape and its template share an
        // index.
        for (const TemplateRecord& rec : setup.records)
            ranker_->shapes.push_back(template_shape(rec));
    }
}

template <class Variant>
ChunkResults ChunkScorer<Variant>::score(const Chunk& chunk) {
    std::vector<FramePlan> plans(chunk.frames.size());
    std::vector<std::optional<RunStop>> errors(chunk.frames.size());
    // Each task fills only the plan and error at its own index.
    run_parallel(plans.size(), threads_,
                 [&](size_t e, int) { errors[e] = read_frame(chunk.frames[e], plans[e]); });
    return score(chunk.seq, plans, errors);
}

template <class Variant>
ChunkResults ChunkScorer<Variant>::score(const Chunk& chunk, std::span<const FramePlan> plans) {
    // The plans are already made, so only the chunk's number is used and no frame starts with an
    // error.
    return score(chunk.seq, plans, std::vector<std::optional<RunStop>>(plans.size()));
}

template <class Variant>
ChunkResults ChunkScorer<Variant>::score(uint64_t seq, std::span<const FramePlan> plans,
                                         std::span<const std::optional<RunStop>> errors) {
    // A template, or a group fitted side by side when the fit runs groups.
    struct Item {
        // Which plan, the first fitted template in it, and how many templates from there.
        size_t frame, place, count;
    };
    const size_t per_item = fit_group_size(ctx_, *spaces_[0]);
    std::vector<Item> items;
    std::vector<std::vector<TemplateScore>> scores(plans.size());
    for (size_t e = 0; e < plans.size(); ++e) {
        const size_t n = plans[e].fitted.size();
        // Sized before the workers start, so they write into place and the vector does not move
        // under them.
        scores[e].resize(n);
        // With groups of 8, a frame of 20 fitted templates gives items at 0, 8 and 16 with counts
        // 8, 8 and 4. Pooling the items of all frames lets several threads share a frame with many
        // templates.
        for (size_t k = 0; k < n; k += per_item) items.push_back({e, k, std::min(per_item, n - k)});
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
    // Runs on one thread after all scores are in, in chunk order, so the results do not depend on
    // which worker finished first.
    for (size_t e = 0; e < plans.size(); ++e) {
        FrameResult r;
        if (errors[e]) {
            // A failed frame has no scores to assemble, but its number must still reach the result
            // to show which frame stopped.
            r.outcome.frame = plans[e].frame;
            r.stop = errors[e];
        } else {
            FrameRecognition f = assemble_frame<Variant>(
                plans[e], library_, ctx_.weights, tables_,
                [&](size_t k) -> const TemplateScore& { return scores[e][k]; });
            // The model reads only the templates' outcomes and the frame's
            // samples: the serial run's candidates, as it ranks them.
            if (!f.stop && ranker_)
                rank_by_ranker(*ranker_, plans[e].samples, geo_, Variant::kCandidates, f.outcome);
            r.outcome = std::move(f.outcome);
            r.stop = std::move(f.stop);
        }
        out.frames.push_back(std::move(r));
    }
    return out;
}

template <class Variant>
std::optional<RunStop> ChunkScorer<Variant>::read_frame(const ChunkFrame& cf,
                                                        FramePlan& plan) const {
    std::vector<uint8_t> image(static_cast<size_t>(geo_.frame_bytes()));
    // Frames lie end to end with equal size, so with 1000 bytes a frame, frame 3 begins at byte
    // 3000.
    const auto offset = static_cast<off_t>(cf.frame) * geo_.frame_bytes();
    FrameSamples samples;
    const bool whole = pread_all(fd_, image, offset);
    // The order matters: a short image is not parsed, and the sample count is compared only once
    // the samples have been taken.
    if (!whole || take_samples<Variant>(ctx_.path, geo_, image, cf.frame, samples) ||
        samples.pattern_no() != cf.samples) {
        // The plan is otherwise left as constructed; score takes the frame number from it when
        // reporting the stop.
        plan.frame = cf.frame;
        return failure(msg::frame_reads_differently(cf.frame, image_path_, where_));
    }
    // Starting from the dealer's generator state lets this frame be fitted without running the
    // frames before it.
    plan = plan_frame<Variant>(cf.frame, std::move(samples), library_.records(), Lcg{cf.start});
    return std::nullopt;
}

// The member templates are defined in this source file, so a further variant needs its own line
// here before other sources can link to it.
template class ChunkScorer<SingleScale>;
template class ChunkScorer<PerAxis>;

}  // namespace match
