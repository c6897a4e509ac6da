// How much work one chunk holds. A chunk closes once its frames take about a
// tenth of a second of fitting per thread of the process it goes to (the
// draws a frame takes measure its work), so a message is rare next to the
// work it carries. Towards the end of the file a chunk holds at most the
// process's share of half the frames left, so the last chunks shrink and
// no process is left with a long tail while the others wait.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace match {

inline constexpr uint64_t kDrawsPerThread = 1'000'000;
inline constexpr size_t kMaxChunkFrames = 128;

struct ChunkLimits {
    size_t max_frames = 1;
    uint64_t target_draws = kDrawsPerThread;
};

// frames_left: frames not yet dealt, by the file's size; threads: of the
// process the chunk goes to; all_threads: of every process of the run.
inline ChunkLimits chunk_limits(int64_t frames_left, int threads, int all_threads) {
    const int64_t share = std::max<int64_t>(frames_left, 0) * threads / (2 * int64_t{all_threads});
    ChunkLimits limits;
    limits.max_frames = static_cast<size_t>(std::clamp<int64_t>(share, 1, kMaxChunkFrames));
    limits.target_draws = kDrawsPerThread * static_cast<uint64_t>(threads);
    return limits;
}

}  // namespace match
