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

// The chunk's layout on the wire, for either direction.
template <class Io, class C>
void chunk_fields(Io& io, C& chunk) {
    io.field(chunk.seq);
    io.list(chunk.frames, 14, [&](auto& f) {
        io.field(f.frame);
        io.field(f.start);
        io.field(f.samples);
    });
}

inline std::vector<uint8_t> encode_chunk(const Chunk& chunk) {
    return encode_with(chunk, [](auto& io, auto& v) { chunk_fields(io, v); });
}

// False when the bytes are not a whole chunk.
inline bool decode_chunk(std::span<const uint8_t> bytes, Chunk& chunk) {
    return decode_with(bytes, chunk, [](auto& io, auto& v) { chunk_fields(io, v); });
}

}  // namespace match
