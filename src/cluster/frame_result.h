// What a process sends back for each frame it recognised: the frame's
// outcome (its column is the writer's to give) or the stop that ended it,
// with the templates scored before the stop, so that the writing process can
// report and draw the frame exactly as a serial run would.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cluster/wire_format.h"
#include "driver/run_report.h"
#include "state/stop.h"

namespace match {

struct FrameResult {
    FrameOutcome outcome;         // outcome.frame is the frame's index
    std::optional<RunStop> stop;  // a failure: only its message goes on the wire
};

struct ChunkResults {
    uint64_t seq = 0;
    std::vector<FrameResult> frames;  // in the chunk's order
};

// A frame's outcome on the wire, for either direction.
template <class Io, class O>
void outcome_fields(Io& io, O& o) {
    io.field(o.frame);
    io.field(o.samples);
    io.field(o.center[0]);
    io.field(o.center[1]);
    io.list(o.templates, 5 + 4 * kCriteria, [&](auto& t) {
        io.field(t.index);
        io.field(t.points);
        io.field(t.accepted);
        for (auto& e : t.energy) io.field(e);
    });
    io.list(o.total_rank, 2, [&](auto& v) { io.field(v); });
    io.list(o.candidates, 2, [&](auto& v) { io.field(v); });
    io.list(o.probabilities, 4, [&](auto& v) { io.field(v); });
}

// The results of a chunk on the wire: each frame's outcome, then whether it
// stopped and, when it did, its message.
template <class Io, class R>
void results_fields(Io& io, R& results) {
    io.field(results.seq);
    io.list(results.frames, 1, [&](auto& f) {
        outcome_fields(io, f.outcome);
        bool stopped = f.stop.has_value();
        io.field(stopped);
        if constexpr (Io::kReading) {
            f.stop.reset();
            if (stopped) f.stop = failure(io.get_string());
        } else if (stopped) {
            io.field(f.stop->message);
        }
    });
}

inline std::vector<uint8_t> encode_results(const ChunkResults& results) {
    return encode_with(results, [](auto& io, auto& v) { results_fields(io, v); });
}

// False when the bytes are not whole results.
inline bool decode_results(std::span<const uint8_t> bytes, ChunkResults& results) {
    return decode_with(bytes, results, [](auto& io, auto& v) { results_fields(io, v); });
}

}  // namespace match
