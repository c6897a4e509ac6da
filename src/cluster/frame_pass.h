// The dealing process's pass over the frames file: the frames read in file
// order as the serial run reads them, each one's samples extracted only to
// learn how many draws it takes, so that the generator state of every frame
// is known before any of them is fitted. Frames without samples take no
// column and no draws and are never dealt; a frame beyond the ink limit, a
// read that fails and a stop signal end the pass with the serial run's stop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cluster/chunk.h"
#include "cluster/chunk_sizing.h"
#include "driver/run_stop.h"
#include "input/frame_reader.h"
#include "platform/interruption.h"
#include "recognition/frame_recognition.h"
#include "state/capacities.h"
#include "state/lcg.h"

namespace match {

// The serial run's message for a frame beyond the ink limit.
inline std::string ink_limit_message(int64_t frame, int32_t ink) {
    return "frame " + std::to_string(frame) + " has " + std::to_string(ink) +
           " ink pixels; the limit is " + std::to_string(kMaxInkPixels) + "\n";
}

template <class Variant>
class FramePass {
  public:
    // file (named path) is read from where it stands (its start); seed starts
    // the generator.
    FramePass(std::FILE* file, const std::string& path, const FrameGeometry& geo,
              std::span<const TemplateRecord> records, FitPath fit_path, uint32_t seed)
        : reader_(file, path), geo_(geo), records_(records), path_(fit_path), image_(geo.frame_bytes()) {
        rng_.state = seed;
    }

    // The next frames with samples, up to the limits; empty once the pass is over.
    Chunk next(uint64_t seq, const ChunkLimits& limits) {
        Chunk chunk;
        chunk.seq = seq;
        uint64_t draws = 0;
        while (!over() && chunk.frames.size() < limits.max_frames && draws < limits.target_draws) {
            if (stop_requested()) {
                stop_ = RunStop{255, RunEnd::abort, {}};
                break;
            }
            const FrameRead got = reader_.read(image_);
            if (got == FrameRead::failed) {
                stop_ = failure(reader_.failure());
                break;
            }
            if (got == FrameRead::end) {
                ended_ = true;
                break;
            }
            const int64_t frame = frames_read_++;
            const int32_t ink = extract_samples<Variant>(path_, geo_, image_, samples_);
            if (ink > kMaxInkPixels) {
                stop_ = failure(ink_limit_message(frame, ink));
                break;
            }
            if (samples_.pattern_no == 0) continue;
            const uint64_t cost = frame_draws<Variant>(samples_, records_);
            chunk.frames.push_back({frame, rng_.state, samples_.pattern_no});
            rng_.jump(cost);
            draws += cost;
        }
        return chunk;
    }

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
    FrameSamples samples_;
    Lcg rng_;
    int64_t frames_read_ = 0;
    bool ended_ = false;
    std::optional<RunStop> stop_;
};

}  // namespace match
