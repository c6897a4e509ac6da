// A chunk: the frames that one process recognises in one go, each with the
// generator state its first fitted template starts from and the sample count
// the dealing process found, which the recognising process checks against
// its own reading of the file. Chunks are numbered in dealing order, which is
// file order, so results can be put back in order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cluster/wire_format.h"

namespace match {

struct ChunkFrame {
    int64_t frame = 0;    // index in the frames file
    uint32_t start = 0;   // generator state at the frame's first fitted template
    int16_t samples = 0;  // pattern_no as the dealer extracted it
};

struct Chunk {
    uint64_t seq = 0;
    std::vector<ChunkFrame> frames;
};

inline std::vector<uint8_t> encode_chunk(const Chunk& chunk) {
    WireWriter w;
    w.put(chunk.seq);
    w.put(static_cast<uint32_t>(chunk.frames.size()));
    for (const ChunkFrame& f : chunk.frames) {
        w.put(f.frame);
        w.put(f.start);
        w.put(f.samples);
    }
    return std::move(w.bytes());
}

// False when the bytes are not a whole chunk.
inline bool decode_chunk(std::span<const uint8_t> bytes, Chunk& chunk) {
    WireReader r(bytes);
    chunk.seq = r.get<uint64_t>();
    chunk.frames.resize(r.get_count(14));
    for (ChunkFrame& f : chunk.frames) {
        f.frame = r.get<int64_t>();
        f.start = r.get<uint32_t>();
        f.samples = r.get<int16_t>();
    }
    return r.complete();
}

}  // namespace match
