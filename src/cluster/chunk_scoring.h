// A process's recognition of one chunk: every frame read from the shared
// file by its offset and its samples extracted (and checked against what the
// dealer found), then every fitted template of every frame of the chunk
// scored on the process's threads, each from the generator state its place
// gives it, and finally each frame put together in template order, up to its
// first stop, and ranked, as the serial run does it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/frame_result.h"
#include "cluster/parallel_items.h"
#include "cluster/run_setup.h"
#include "recognition/frame_recognition.h"
#include "recognition/template_library.h"

namespace match {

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

    ChunkResults score(const Chunk& chunk) {
        std::vector<Frame> frames(chunk.frames.size());
        run_parallel(frames.size(), threads_,
                     [&](size_t e, int) { read_frame(chunk.frames[e], frames[e]); });
        struct Item {
            size_t frame, place;
        };
        std::vector<Item> items;
        for (size_t e = 0; e < frames.size(); ++e) {
            frames[e].scores.resize(frames[e].fitted.size());
            for (size_t k = 0; k < frames[e].fitted.size(); ++k) items.push_back({e, k});
        }
        run_parallel(items.size(), threads_, [&](size_t i, int t) {
            Frame& f = frames[items[i].frame];
            const size_t k = items[i].place;
            Lcg rng{chunk.frames[items[i].frame].start};
            rng.jump(draws_per_fit(f.samples.pattern_no) * k);
            f.scores[k] = score_template<Variant>(f.samples, ctx_, f.fitted[k], rng, *spaces_[t]);
        });
        ChunkResults out;
        out.seq = chunk.seq;
        for (size_t e = 0; e < frames.size(); ++e)
            out.frames.push_back(assemble(chunk.frames[e].frame, frames[e]));
        return out;
    }

  private:
    struct Frame {
        FrameSamples samples;
        std::vector<int16_t> fitted;
        std::vector<TemplateScore> scores;  // one per fitted template
        std::optional<std::string> error;   // the file read differently here
    };

    void read_frame(const ChunkFrame& cf, Frame& f) const {
        std::vector<uint8_t> image(static_cast<size_t>(geo_.frame_bytes()));
        const auto offset = static_cast<off_t>(cf.frame) * geo_.frame_bytes();
        const bool whole = pread_all(image, offset);
        const int32_t ink = whole ? extract_samples<Variant>(ctx_.path, geo_, image, f.samples) : 0;
        if (!whole || ink > kMaxInkPixels || f.samples.pattern_no != cf.samples) {
            f.error = "frame " + std::to_string(cf.frame) + " of " + image_path_ +
                      " reads differently on " + where_ +
                      "; every host must see the same frames file\n";
            return;
        }
        f.fitted = fitted_templates<Variant>(f.samples, library_.records());
    }

    bool pread_all(std::vector<uint8_t>& image, off_t offset) const {
        size_t got = 0;
        while (got < image.size()) {
            const ssize_t n = ::pread(fd_, image.data() + got, image.size() - got,
                                      offset + static_cast<off_t>(got));
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // The frame in template order up to its first stop, then ranked. The
    // templates that are not fitted are loaded here: rejected by density,
    // or the record that cannot be loaded and stops the run.
    FrameResult assemble(int64_t frame, Frame& f) {
        FrameResult r;
        r.outcome.frame = frame;
        r.outcome.samples = f.samples.pattern_no;
        r.outcome.center[0] = f.samples.image_center_x;
        r.outcome.center[1] = f.samples.image_center_y;
        if (f.error) {
            r.stop = f.error;
            return r;
        }
        size_t k = 0;
        for (int c = 0; c < library_.size(); ++c) {
            Lcg unused;
            TemplateScore s =
                k < f.fitted.size() && f.fitted[k] == c
                    ? std::move(f.scores[k++])
                    : score_template<Variant>(f.samples, ctx_, c, unused, *spaces_[0]);
            if (s.stop) {
                r.stop = std::move(s.stop);
                return r;
            }
            r.outcome.templates.push_back(s.outcome);
        }
        rank_frame<Variant>(r.outcome, tables_, ctx_.weights);
        return r;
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
