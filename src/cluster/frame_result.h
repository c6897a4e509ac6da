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

namespace result_detail {

inline void put_outcome(WireWriter& w, const FrameOutcome& o) {
    w.put(o.frame);
    w.put(o.samples);
    w.put_float(o.center[0]);
    w.put_float(o.center[1]);
    w.put(static_cast<uint32_t>(o.templates.size()));
    for (const TemplateOutcome& t : o.templates) {
        w.put(t.index);
        w.put(t.points);
        w.put(static_cast<uint8_t>(t.accepted));
        for (const float e : t.energy) w.put_float(e);
    }
    for (const auto* list : {&o.total_rank, &o.candidates}) {
        w.put(static_cast<uint32_t>(list->size()));
        for (const int16_t v : *list) w.put(v);
    }
}

inline void get_outcome(WireReader& r, FrameOutcome& o) {
    o.frame = r.get<int64_t>();
    o.samples = r.get<int16_t>();
    o.center[0] = r.get_float();
    o.center[1] = r.get_float();
    o.templates.resize(r.get_count(5 + 4 * kCriteria));
    for (TemplateOutcome& t : o.templates) {
        t.index = r.get<int16_t>();
        t.points = r.get<int16_t>();
        t.accepted = r.get<uint8_t>() != 0;
        for (float& e : t.energy) e = r.get_float();
    }
    for (auto* list : {&o.total_rank, &o.candidates}) {
        list->resize(r.get_count(2));
        for (int16_t& v : *list) v = r.get<int16_t>();
    }
}

}  // namespace result_detail

inline std::vector<uint8_t> encode_results(const ChunkResults& results) {
    WireWriter w;
    w.put(results.seq);
    w.put(static_cast<uint32_t>(results.frames.size()));
    for (const FrameResult& f : results.frames) {
        result_detail::put_outcome(w, f.outcome);
        w.put(static_cast<uint8_t>(f.stop.has_value()));
        if (f.stop) w.put_string(f.stop->message);
    }
    return std::move(w.bytes());
}

// False when the bytes are not whole results.
inline bool decode_results(std::span<const uint8_t> bytes, ChunkResults& results) {
    WireReader r(bytes);
    results.seq = r.get<uint64_t>();
    results.frames.resize(r.get_count(1));
    for (FrameResult& f : results.frames) {
        result_detail::get_outcome(r, f.outcome);
        f.stop.reset();
        if (r.get<uint8_t>() != 0) f.stop = failure(r.get_string());
    }
    return r.complete();
}

}  // namespace match
